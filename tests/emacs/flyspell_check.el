;;; flyspell_check.el --- Emacs as a real client of spellcheck  -*- lexical-binding: t -*-

;; Emacs' ispell and flyspell drive the program as they drive ispell: they check its
;; version with -vv, talk to pipe mode (-a) line by line, and hand a large buffer to the
;; list mode (-l).  Run by run_check.sh, which makes the folder SPELLCHECK_CHECK_DIR with
;; the word list words.txt and a wrapper `spellcheck' that logs each run's arguments to
;; `arguments' and runs the program.  Emacs takes -d from its own command line, so the
;; program's word list comes through the environment to ispell-extra-args.
;; Exits 0 when every check holds, 1 otherwise.

(require 'cl-lib)
(require 'ispell)
(require 'flyspell)

(defvar check-folder (file-name-as-directory (getenv "SPELLCHECK_CHECK_DIR")))
(defvar check-word-list (concat check-folder "words.txt"))
(defvar check-personal-list (concat check-folder "personal.txt"))
(defvar check-failures 0)

(setq ispell-program-name (concat check-folder "spellcheck")
      ispell-extra-args (list "-d" check-word-list)
      ispell-personal-dictionary check-personal-list
      ispell-silently-savep t)

(defun check (name want got)
  "Report whether GOT is WANT, under NAME."
  (if (equal want got)
      (message "ok: %s" name)
    (setq check-failures (1+ check-failures))
    (message "FAILED: %s\n  want: %S\n  got:  %S" name want got)))

(defun file-text (file)
  (if (file-exists-p file)
      (with-temp-buffer (insert-file-contents-literally file) (buffer-string))
    "<missing>"))

(defun marked-words ()
  "The words flyspell marks in the current buffer, as (WORD . POSITION), in order."
  (let (marked)
    (dolist (overlay (overlays-in (point-min) (point-max)))
      (when (overlay-get overlay 'flyspell-overlay)
        (push (cons (buffer-substring-no-properties (overlay-start overlay)
                                                    (overlay-end overlay))
                    (overlay-start overlay))
              marked)))
    (sort marked (lambda (a b) (< (cdr a) (cdr b))))))

(defun flyspell-marks (text)
  "Puts TEXT in a fresh buffer, runs flyspell-buffer, and gives the words it marks."
  (switch-to-buffer (get-buffer-create "*check*"))
  (erase-buffer)
  (insert text)
  (text-mode)
  (flyspell-mode 1)
  (flyspell-buffer)
  (marked-words))

(defun pipe-suggestions (word)
  "The suggestions that pipe mode gives for WORD, asked directly."
  (with-temp-buffer
    (insert "^" word "\n")
    (call-process-region (point-min) (point-max) ispell-program-name t t nil
                         "-a" "-d" check-word-list)
    (goto-char (point-min))
    (when (re-search-forward "^& [^ ]+ [0-9]+ [0-9]+: \\(.*\\)$" nil t)
      (split-string (match-string 1) ", "))))

(defvar offered nil "What ispell offered, as (WORD START SUGGESTIONS), latest first.")
(defvar answers nil "The keys to answer ispell's questions with, in turn.")

;; Stands in for the user at ispell's question: notes what is offered, then answers.
(advice-add 'ispell-command-loop :around
            (lambda (loop miss guess word start end)
              (push (list word (if (markerp start) (marker-position start) start) miss)
                    offered)
              (setq unread-command-events (list (or (pop answers) ?\s)))
              (funcall loop miss guess word start end)))

(defun long-text (&rest words)
  "Over 1,000 characters of known words, with each of WORDS at the end of a sentence."
  (let ((sentence "The cat sat on the mat. ")
        (text ""))
    (dotimes (_ 40) (setq text (concat text sentence)))
    (dolist (word words) (setq text (concat text "The " word " sat. " sentence sentence)))
    text))

;; A short buffer goes through pipe mode word by word; unknown words are marked, with
;; punctuation around them and with capitals.
;; Positions count from 1, as Emacs counts.
(check "flyspell-buffer marks exactly the unknown words in a short buffer"
       '(("teh" . 16) ("Wrold" . 26) ("mta" . 43))
       (flyspell-marks "The cat sat on teh mat, \"Wrold,\" said the mta.\n"))

;; A buffer over 1,000 characters goes through the list mode first.
(let* ((text (long-text "teh" "Wrold"))
       (want (list (cons "teh" (+ 1 (string-match "teh" text)))
                   (cons "Wrold" (+ 1 (string-match "Wrold" text))))))
  (check "the long buffer is over 1,000 characters" t (> (length text) 1000))
  (check "flyspell-buffer marks exactly the unknown words in a long buffer"
         want (flyspell-marks text)))

;; ispell-buffer sends whole lines: every unknown word offered at its place.
(switch-to-buffer (get-buffer-create "*check*"))
(erase-buffer)
(insert "The cat sat on teh mat.\n\"Wrold,\" said (the) cat; teh mta!\n")
(setq offered nil)
(ispell-buffer)
(check "ispell-buffer offers each unknown word at its place in its line"
       '(("teh" 16) ("Wrold" 26) ("teh" 50) ("mta" 54))
       (mapcar (lambda (o) (list (nth 0 o) (nth 1 o))) (reverse offered)))

;; M-$ on an unknown word offers the suggestions; `i' adds it to the personal list.
(erase-buffer)
(insert "The cat sat on teh mat.\n")
(goto-char 17)
(setq offered nil answers (list ?i))
(ispell-word)
(check "ispell-word offers the word's suggestions, as pipe mode gives them"
       (pipe-suggestions "teh") (nth 2 (car offered)))
(check "the best first" "the" (car (nth 2 (car offered))))
(check "the word was offered" "teh" (nth 0 (car offered)))
(check "its `i' answer adds the word to the personal list"
       "teh\n" (file-text check-personal-list))
(check "and the word is accepted from then on"
       nil (flyspell-marks "The cat sat on teh mat.\n"))
(ispell-kill-ispell t)
(check "also by the next run, in a short buffer"
       nil (flyspell-marks "The cat sat on teh mat.\n"))
(check "and in a long one, through the list mode"
       (let ((text (long-text "teh" "Wrold")))
         (list (cons "Wrold" (+ 1 (string-match "Wrold" text)))))
       (flyspell-marks (long-text "teh" "Wrold")))
(ispell-kill-ispell t)

;; A personal list that cannot be written: the word is still accepted in this session,
;; and the message on standard error, which Emacs reads with the answers, leaves them in
;; step.
(setq ispell-personal-dictionary (concat check-folder "no-such-folder/personal.txt"))
(switch-to-buffer (get-buffer-create "*check*"))
(erase-buffer)
(insert "The cat sat on the mta.\n")
(goto-char 21)
(setq offered nil answers (list ?i))
(ispell-word)
(check "a word that cannot be written is offered too" "mta" (nth 0 (car offered)))
(check "and accepted for the session, the answers after it in step"
       '(("Wrold" . 9) ("tha" . 19))
       (flyspell-marks "The mta Wrold sat tha mat.\n"))
(ispell-kill-ispell t)
(setq ispell-personal-dictionary check-personal-list)

;; A UTF-8 dictionary entry, as the README sets one up: accented letters and curly
;; quotes in the buffer, and pipe mode's offsets in characters, so that flyspell marks
;; exactly the unknown words and ispell-buffer finds each where it is.
(let ((utf8-list (concat check-folder "words-utf8.txt"))
      (text "The caf\u00e9 sat on tr\u00e8s na\u00efve mat, \u201cwrold\u201d cat.\n"))
  (setq ispell-local-dictionary-alist
        (list (list utf8-list "[[:alpha:]]" "[^[:alpha:]]" "['\u2019]" t nil nil 'utf-8)))
  (ispell-change-dictionary utf8-list t)
  (check "flyspell-buffer marks exactly the unknown words of a UTF-8 buffer"
         '(("tr\u00e8s" . 17) ("wrold" . 34))
         (flyspell-marks text))
  (erase-buffer)
  (insert text)
  (setq offered nil)
  (ispell-buffer)
  (check "ispell-buffer stops at each unknown word of a UTF-8 buffer, in step"
         '(("tr\u00e8s" 17) ("wrold" 34))
         (mapcar (lambda (o) (list (nth 0 o) (nth 1 o))) (reverse offered)))
  (ispell-kill-ispell t)
  (ispell-change-dictionary "default" t))

(let ((runs (split-string (file-text (concat check-folder "arguments")) "\n" t))
      (lists (format "-p %s -d %s" (expand-file-name check-personal-list) check-word-list)))
  (check "Emacs checks the version with -vv" t (and (member "-vv" runs) t))
  (check "and runs pipe mode with the word list and the personal list"
         t (and (member (concat "-a -m -B " lists) runs) t))
  (check "and the list mode on a large buffer"
         t (and (member (concat "-l -B " lists) runs) t)))

(kill-emacs (if (= check-failures 0) 0 1))
