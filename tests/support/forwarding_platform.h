// A platform that passes every call on to another (the system's, say), for tests that
// change one call of a real platform and keep the rest.
#ifndef SPELLCHECK_TESTS_FORWARDING_PLATFORM_H_
#define SPELLCHECK_TESTS_FORWARDING_PLATFORM_H_

#include <memory>
#include <string>

#include "platform.h"

namespace spellcheck {

// Each override makes the same call on the wrapped platform with the same arguments and hands back
// its result, keeping no state of its own. Handles, out-parameters and error texts are therefore
// the wrapped platform's own, and a handle opened on either object works on the other. A test
// derives from this class and overrides the call it wants to change. Such an override takes effect
// only for callers that come through the derived object: calls the wrapped platform makes on
// itself never come back here.
class ForwardingPlatform : public Platform {
 public:
  // REQUIRES: `real` outlives this platform.
  explicit ForwardingPlatform(Platform& real) : real_(real) {}

  // A short write passes through as it is: *wrote is whatever the wrapped platform reports, and
  // nothing here retries the rest. An override can pass on a prefix of `bytes` to force one.
  bool write(int handle, std::string_view bytes, std::size_t* wrote, std::string* err) override {
    return real_.write(handle, bytes, wrote, err);
  }
  // The number put in *handle is the wrapped platform's. With no table here to translate it, an
  // override that makes up handles must also override the calls that take them.
  bool openForReading(const std::string& path, int* handle, bool* missing,
                      std::string* err) override {
    return real_.openForReading(path, handle, missing, err);
  }
  bool read(int handle, char* out, std::size_t capacity, std::size_t* got,
            std::string* err) override {
    return real_.read(handle, out, capacity, got, err);
  }
  void close(int handle) override { real_.close(handle); }
  std::size_t sizeHint(int handle) override { return real_.sizeHint(handle); }
  bool openForAppending(const std::string& path, bool readable, int* handle, bool* created,
                        std::string* err) override {
    return real_.openForAppending(path, readable, handle, created, err);
  }
  bool readAt(int handle, std::uint64_t offset, char* out, std::size_t capacity, std::size_t* got,
              std::string* err) override {
    return real_.readAt(handle, offset, out, capacity, got, err);
  }
  bool tryLock(int handle, bool* locked, std::string* err) override {
    return real_.tryLock(handle, locked, err);
  }
  bool lock(int handle, std::string* err) override { return real_.lock(handle, err); }
  bool identifyFile(int handle, FileIdentity* identity, bool* regular, std::string* err) override {
    return real_.identifyFile(handle, identity, regular, err);
  }
  bool identifyPath(const std::string& path, FileIdentity* identity, std::string* err) override {
    return real_.identifyPath(path, identity, err);
  }
  bool fileLength(int handle, std::uint64_t* length, std::string* err) override {
    return real_.fileLength(handle, length, err);
  }
  bool sync(int handle, std::string* err) override { return real_.sync(handle, err); }
  bool truncate(int handle, std::uint64_t length, std::string* err) override {
    return real_.truncate(handle, length, err);
  }
  bool syncFolderOf(const std::string& path, std::string* err) override {
    return real_.syncFolderOf(path, err);
  }
  bool listFolder(const std::string& path, std::vector<std::string>* names,
                  std::string* err) override {
    return real_.listFolder(path, names, err);
  }
  bool makeFolder(const std::string& path, std::string* err) override {
    return real_.makeFolder(path, err);
  }
  std::string programFolder() override { return real_.programFolder(); }
  // The hold is the wrapped platform's object and the caller owns it. Its end does not pass
  // through this class, so an override that must notice it has to return a hold of its own.
  std::unique_ptr<EndingSignalsHold> holdEndingSignals() override {
    return real_.holdEndingSignals();
  }
  void sleepMilliseconds(int milliseconds) override { real_.sleepMilliseconds(milliseconds); }
  void prepareStandardHandles() override { real_.prepareStandardHandles(); }
  bool isTerminal(int handle) override { return real_.isTerminal(handle); }
  bool writeOutput(int handle, std::string_view bytes, std::string* err) override {
    return real_.writeOutput(handle, bytes, err);
  }
  bool clearScreen(int screen, std::string* err) override { return real_.clearScreen(screen, err); }
  bool pauseForKey(int keyboard, int screen, std::string* err) override {
    return real_.pauseForKey(keyboard, screen, err);
  }

 private:
  // Private, so a derived class reaches the wrapped platform by a qualified call such as
  // ForwardingPlatform::write(). Being a reference, it stays bound to one platform for life.
  Platform& real_;
};

}  // namespace spellcheck

#endif  // SPELLCHECK_TESTS_FORWARDING_PLATFORM_H_
