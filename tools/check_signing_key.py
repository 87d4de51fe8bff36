#!/usr/bin/env python3
"""Checks a maker's code-signing key before anything is built.

usage: check_signing_key.py OPENSSL PKCS12 PASSWORD_FILE

The PKCS#12 file must open with the password (the configure step has
already said why when it does not); the certificate that goes with its key
must be valid now, and fit for signing code: a key usage, when it names any,
that holds Digital Signature, and an extended key usage, when there is one,
that holds Code Signing. Windows trusts no signature made otherwise.

Prints one line and exits 1 when the certificate is unfit; prints the
certificate's subject and dates and exits 0 when it fits. A certificate that
runs out within 30 days is fit, with a line beginning "soon:".
"""
import calendar
import subprocess
import sys
import time


def run(command, data=None):
    done = subprocess.run(command, input=data, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    return done.returncode, done.stdout.decode("utf-8", "replace"), done.stderr.decode("utf-8", "replace")


def signer_certificate(openssl, pkcs12, password_file):
    # Older PKCS#12 files use ciphers that OpenSSL 3 keeps in its legacy set.
    for legacy in ([], ["-legacy"]):
        rc, pem, _ = run([openssl, "pkcs12", *legacy, "-in", pkcs12, "-passin", "file:" + password_file,
                          "-nokeys", "-clcerts"])
        if rc == 0 and "BEGIN CERTIFICATE" in pem:
            return pem
    return None


def epoch(text):
    # openssl prints "Dec 16 15:50:22 2026 GMT".
    return calendar.timegm(time.strptime(text.strip(), "%b %d %H:%M:%S %Y %Z"))


def day(seconds):
    return time.strftime("%Y-%m-%d", time.gmtime(seconds))


def extension_lines(text, title):
    """The lines under an extension's title in openssl's -ext output."""
    lines = text.splitlines()
    for i, line in enumerate(lines):
        if line.strip().startswith(title):
            values = []
            for following in lines[i + 1:]:
                if not following.startswith(" ") or following.strip().startswith("X509v3"):
                    break
                values += [v.strip() for v in following.split(",")]
            return values
    return None


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__.split("\n\n")[1])
    openssl, pkcs12, password_file = sys.argv[1:]
    pem = signer_certificate(openssl, pkcs12, password_file)
    if pem is None:
        print("it holds no certificate for its key")
        return 1
    rc, out, err = run([openssl, "x509", "-noout", "-subject", "-startdate", "-enddate", "-nameopt", "RFC2253",
                        "-ext", "keyUsage,extendedKeyUsage"], pem.encode())
    if rc != 0:
        reason = err.strip().splitlines()[0] if err.strip() else "no reason given"
        print("openssl cannot read its certificate: " + reason)
        return 1
    fields = dict(line.split("=", 1) for line in out.splitlines() if line[:1].isalpha() and "=" in line)
    subject = fields.get("subject", "").strip()
    begins, ends = epoch(fields["notBefore"]), epoch(fields["notAfter"])
    now = time.time()
    who = "its certificate '%s'" % subject
    valid = "valid from %s to %s" % (day(begins), day(ends))
    if now >= ends:
        print("%s expired on %s (%s); Windows does not trust a signature made with it now: renew the "
              "certificate" % (who, day(ends), valid))
        return 1
    if now < begins:
        print("%s is not valid before %s (%s): sign with it from then on, or check the machine's clock"
              % (who, day(begins), valid))
        return 1
    usage = extension_lines(out, "X509v3 Key Usage")
    if usage is not None and "Digital Signature" not in usage:
        print("%s may not sign: its key usage is %s, without Digital Signature; a code-signing certificate "
              "is needed" % (who, ", ".join(usage) or "empty"))
        return 1
    extended = extension_lines(out, "X509v3 Extended Key Usage")
    if extended is not None and "Code Signing" not in extended:
        print("%s is not for signing code: its extended key usage is %s, without Code Signing; a "
              "code-signing certificate is needed" % (who, ", ".join(extended) or "empty"))
        return 1
    print("signer %s, %s" % (subject, valid))
    if ends - now < 30 * 86400:
        print("soon: %s runs out on %s; installers signed after that are not trusted unless time-stamped"
              % (who, day(ends)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
