#!/bin/bash
# A signed installer, built through the signing settings with a throwaway
# certificate authority and code-signing certificate made here: osslsigncode
# verifies it against that authority, the signature only adds to the unsigned
# executable, the password reaches neither the cache nor the build files, and
# the signed installer still starts and installs its payload byte for byte.
# usage: signed_installer_test.sh SOURCE_DIR WORK_DIR TOOLCHAIN_FILE SETUP_PROGRAM_TEST_EXE WINE_RUN PREFIX
set -e -o pipefail
source_dir=$1 work=$2 toolchain=$3 setup_test=$4
shift 4
wine_run=("$@")
fail() { echo "FAILED: $*" >&2; exit 1; }

rm -rf "$work"
mkdir -p "$work"
cd "$work"

# The authority, and a code-signing certificate it issues.
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Throwaway Test Authority" \
    -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" \
    -keyout ca.key -out ca.pem 2>/dev/null
openssl req -newkey rsa:2048 -nodes -subj "/CN=Throwaway Test Signer" -keyout signer.key -out signer.csr 2>/dev/null
printf '%s\n' "basicConstraints=CA:FALSE" "keyUsage=critical,digitalSignature" "extendedKeyUsage=codeSigning" >signer.ext
openssl x509 -req -in signer.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 -extfile signer.ext \
    -out signer.pem 2>/dev/null
password="pw-$(od -An -N8 -tx1 /dev/urandom | tr -d ' \n')"
printf '%s' "$password" >password.txt
openssl pkcs12 -export -inkey signer.key -in signer.pem -certfile ca.pem -passout file:password.txt -out signer.p12

# Unsigned first, then signed, in one build folder: only the signature may
# differ.
cmake -S "$source_dir" -B build -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" >/dev/null
cmake --build build --target TarnwickSetup >/dev/null
exe=$work/build/TarnwickSetup.exe
cp "$exe" unsigned.exe
osslsigncode verify -in unsigned.exe -CAfile ca.pem >/dev/null 2>&1 && fail "the unsigned build verifies"
# (The header read whole first: grep -q would end objdump early, and
# pipefail would count that as a failure.)
header=$(x86_64-w64-mingw32-objdump -p unsigned.exe)
grep -Eq "Entry 4 0+ 0+ Security Directory" <<<"$header" || fail "the unsigned build has a certificate table"

cmake -S "$source_dir" -B build -DTARNWICK_SIGN_PKCS12="$work/signer.p12" \
    -DTARNWICK_SIGN_PASSWORD_FILE="$work/password.txt" >/dev/null
cmake --build build --target TarnwickSetup >/dev/null
grep -rqF -- "$password" build && fail "the password is written in the build folder"
verified=$(osslsigncode verify -in "$exe" -CAfile ca.pem 2>&1) ||
    { echo "$verified"; fail "the signed installer does not verify against the authority"; }
grep -q "Message digest algorithm *: SHA256" <<<"$verified" || { echo "$verified"; fail "not a SHA-256 signature"; }
grep -q "Subject: /CN=Throwaway Test Signer" <<<"$verified" || { echo "$verified"; fail "another signer"; }
osslsigncode remove-signature -in "$exe" -out stripped.exe >/dev/null
cmp unsigned.exe stripped.exe || fail "signing changed more than the signature"

# A signature from another authority does not verify against this one.
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Another Authority" -keyout other.key \
    -out other.pem 2>/dev/null
osslsigncode verify -in "$exe" -CAfile other.pem >/dev/null 2>&1 && fail "verifies against another authority"

# The signed installer, driven end to end by the installer test.
TARNWICK_SETUP_EXE=$exe "${wine_run[@]}" "$setup_test" --gtest_filter=SetupProgram.BrowsedFolderReceivesThePayload

# A password that does not open the key is refused when CMake configures,
# with openssl's reason.
printf '%s' "not-$password" >wrong.txt
refusal=$(cmake -S "$source_dir" -B build -DTARNWICK_SIGN_PASSWORD_FILE="$work/wrong.txt" 2>&1) &&
    fail "a wrong password was accepted"
refusal=$(tr -s ' \n' ' ' <<<"$refusal")
grep -q "TARNWICK_SIGN_PKCS12: '$work/signer.p12' does not open with the password" <<<"$refusal" ||
    { echo "$refusal"; fail "the wrong password's refusal does not name the key"; }
grep -qi "mac verify\|invalid password" <<<"$refusal" || { echo "$refusal"; fail "openssl's reason is missing"; }

# A signing that fails (here its time-stamp server does not answer) leaves
# no unsigned installer where the signed one belongs.
cmake -S "$source_dir" -B build -DTARNWICK_SIGN_PASSWORD_FILE="$work/password.txt" \
    -DTARNWICK_SIGN_TIMESTAMP_URL=http://127.0.0.1:9/ -DTARNWICK_VERSION=1.0.1 >/dev/null
cmake --build build --target TarnwickSetup >build.log 2>&1 && fail "the signing with an unreachable time-stamp server succeeded"
grep -q "the unsigned executable is removed" build.log || { cat build.log; fail "the failed signing is not reported"; }
[ -e "$exe" ] && fail "a failed signing left $exe"
[ -e "$exe.signed" ] && fail "a failed signing left $exe.signed"
echo "signed installer: verified, installs its payload; a wrong password and a failed signing leave no installer"
