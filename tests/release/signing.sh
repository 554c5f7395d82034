#!/usr/bin/env bash
# Signing from the build, with a throwaway CA: the settings are checked and
# name themselves in their errors, a key that does not match fails the
# build, a PKCS#12 file or a locked key takes its password from
# KAVRO_SIGN_PASSWORD only (with Debian 12's osslsigncode as with later ones),
# time stamps come from KAVRO_SIGN_TIMESTAMP_URL (a local test service);
# the signed build's setup program and the product's programs inside its
# package verify, and a byte flipped in the package resource breaks the
# signature. Reuses the second build of release_reproducible, so only the
# package, the resource script and the link are made again.
set -euo pipefail
: "${KAVRO_BUILD:?}"
fail() { echo "FAIL: $*" >&2; exit 1; }
note() { echo "-- $*"; }
source "$(dirname "$0")/signing_lib.sh"
src="$KAVRO_BUILD/reproducible/source"
[ -f "$SIGNED_BUILD/CMakeCache.txt" ] || fail "no second build (release_reproducible makes it)"
make_ca
export HOME="$KAVRO_BUILD/reproducible/home"
log="$KAVRO_BUILD/reproducible/signing.log"
configure() { cmake -S "$src" -B "$SIGNED_BUILD" -DKAVRO_SIGN_CAFILE="$SIGN_CA/ca.pem" "$@" >"$log" 2>&1; }
build() { cmake --build "$SIGNED_BUILD" --target KavroInstaller -j "$(nproc)" >>"$log" 2>&1; }

note "an unsigned build says so once"
[ "$(grep -c 'Unsigned build' "$KAVRO_BUILD/reproducible/configure.log")" = 1 ] ||
    fail "the unsigned configuration did not say once that it is unsigned: $(cat "$KAVRO_BUILD/reproducible/configure.log")"

note "settings that name no file, or half of a pair"
check_refused() {  # SETTING-IN-MESSAGE CMAKE-OPTIONS...
    local setting=$1; shift
    if configure "$@"; then fail "configured with $* (expected an error naming $setting)"; fi
    grep -q "$setting" "$log" || fail "the error for $* does not name $setting: $(cat "$log")"
}
check_refused KAVRO_SIGN_KEY -DKAVRO_SIGN_CERT="$SIGN_CA/sign.pem" -DKAVRO_SIGN_KEY="$SIGN_CA/missing.key"
check_refused KAVRO_SIGN_CERT -DKAVRO_SIGN_CERT="$SIGN_CA/missing.pem" -DKAVRO_SIGN_KEY="$SIGN_CA/sign.key"
check_refused KAVRO_SIGN_KEY -DKAVRO_SIGN_CERT="$SIGN_CA/sign.pem" -DKAVRO_SIGN_KEY=

note "a key that does not belong to the certificate fails the build"
configure -DKAVRO_SIGN_CERT="$SIGN_CA/sign.pem" -DKAVRO_SIGN_KEY="$SIGN_CA/other.key" || fail "configure: $(cat "$log")"
if build; then fail "the build signed with a key that is not the certificate's"; fi
grep -q "Signing failed:.*KAVRO_SIGN_KEY" "$log" || fail "the signing error names no setting: $(tail -n 20 "$log")"

note "a password from KAVRO_SIGN_PASSWORD: PKCS#12, and a PEM key of its own"
sample="$SIGNED_BUILD/product-root/kavro.exe"
# sign_with KIND PASSWORD|- OUT: signs a copy of the sample into OUT with the
# PKCS#12 file or the locked PEM key; "-" leaves KAVRO_SIGN_PASSWORD unset.
sign_with() {
    local kind=$1 password=$2 out=$3 credentials
    cp "$sample" "$out"
    case "$kind" in
        p12) credentials=(KAVRO_SIGN_CERT="$SIGN_CA/sign.p12") ;;
        pem) credentials=(KAVRO_SIGN_CERT="$SIGN_CA/sign.pem" KAVRO_SIGN_KEY="$SIGN_CA/sign-locked.key") ;;
    esac
    if [ "$password" = - ]; then
        env -u KAVRO_SIGN_PASSWORD "${credentials[@]}" KAVRO_SIGN_CAFILE="$SIGN_CA/ca.pem" \
            "$src/tools/sign-exe" KAVRO "$out" >"$log" 2>&1
    else
        env KAVRO_SIGN_PASSWORD="$password" "${credentials[@]}" KAVRO_SIGN_CAFILE="$SIGN_CA/ca.pem" \
            "$src/tools/sign-exe" KAVRO "$out" >"$log" 2>&1
    fi
}
# KIND|NAME|PASSWORD|EXPECTED EXIT|WHAT THE ERROR SAYS
for case in "p12|right|test pass phrase|0|" \
            "p12|wrong|not the pass phrase|1|KAVRO_SIGN_PASSWORD does not open KAVRO_SIGN_CERT" \
            "p12|missing|-|1|KAVRO_SIGN_CERT .* is protected by a password: set KAVRO_SIGN_PASSWORD" \
            "pem|right|test pass phrase|0|" \
            "pem|wrong|not the pass phrase|1|KAVRO_SIGN_PASSWORD does not open KAVRO_SIGN_KEY" \
            "pem|missing|-|1|KAVRO_SIGN_KEY .* is protected by a password: set KAVRO_SIGN_PASSWORD"; do
    IFS='|' read -r kind name password expected says <<<"$case"
    out="$SIGN_CA/$kind-$name.exe"
    status=0
    sign_with "$kind" "$password" "$out" || status=1
    [ "$status" = "$expected" ] || fail "$kind with the $name password: exit $status: $(cat "$log")"
    if [ "$expected" = 0 ]; then
        verifies "$out" || fail "the $kind signature does not verify"
    else
        grep -q "Signing failed:.*$says" "$log" || fail "the error for the $kind $name password does not say '$says': $(cat "$log")"
        if grep -qF "not the pass phrase" "$log"; then fail "the password appears in the output"; fi
        [ ! -e "$out.signed" ] || fail "a failed signing left $out.signed"
    fi
done

# Debian 12's osslsigncode (2.5) reads "-readpass -" as a file named "-" and
# refuses -ignore-cdp, which later ones need so as not to fetch revocation
# lists; a stand-in in front of the installed one behaves as 2.5 does.
note "an osslsigncode that refuses what 2.5 refuses"
old_tool="$SIGN_CA/old-osslsigncode"
mkdir -p "$old_tool"
real_tool=$(command -v osslsigncode)
cat >"$old_tool/osslsigncode" <<EOF
#!/usr/bin/env bash
previous=""
for argument in "\$@"; do
    [ "\$argument" != -ignore-cdp ] || { echo "Unknown option: -ignore-cdp"; echo Failed; exit 255; }
    if [ "\$previous" = -readpass ] && [ "\$argument" = - ]; then
        echo "Failed to read password from file: -"; echo Failed; exit 255
    fi
    previous=\$argument
done
case "\$1" in
    --version) echo "osslsigncode 2.5, using:"; exit 0 ;;
    verify) [ "\${2:-}" != --help ] || { "$real_tool" verify --help 2>&1 | grep -v -- -ignore-cdp; exit 0; } ;;
esac
exec "$real_tool" "\$@"
EOF
chmod +x "$old_tool/osslsigncode"
for kind in p12 pem; do
    status=0
    PATH="$old_tool:$PATH" sign_with "$kind" "test pass phrase" "$SIGN_CA/old-$kind.exe" || status=1
    [ "$status" = 0 ] || fail "$kind with the older osslsigncode: $(cat "$log")"
    verifies "$SIGN_CA/old-$kind.exe" || fail "the $kind signature of the older osslsigncode does not verify"
done

note "time stamps from KAVRO_SIGN_TIMESTAMP_URL"
"$(dirname "$0")/tsa_server.py" "$SIGN_CA" >"$SIGN_CA/tsa.port" 2>"$SIGN_CA/tsa.log" &
tsa_pid=$!
trap 'kill "$tsa_pid" 2>/dev/null || true' EXIT
for _ in $(seq 1 1200); do [ -s "$SIGN_CA/tsa.port" ] && break; sleep 0.05; done
[ -s "$SIGN_CA/tsa.port" ] || fail "the test time-stamping service did not start: $(cat "$SIGN_CA/tsa.log")"
for case in "http://127.0.0.1:$(head -n1 "$SIGN_CA/tsa.port")/|0" "http://127.0.0.1:1/|1"; do
    IFS='|' read -r url expected <<<"$case"
    cp "$sample" "$SIGN_CA/stamped.exe"
    status=0
    KAVRO_SIGN_CERT="$SIGN_CA/sign.pem" KAVRO_SIGN_KEY="$SIGN_CA/sign.key" KAVRO_SIGN_CAFILE="$SIGN_CA/ca.pem" \
        KAVRO_SIGN_TIMESTAMP_URL=$url "$src/tools/sign-exe" KAVRO "$SIGN_CA/stamped.exe" >"$log" 2>&1 || status=1
    [ "$status" = "$expected" ] || fail "time stamp from $url: exit $status: $(cat "$log")"
    if [ "$expected" = 0 ]; then
        verifies "$SIGN_CA/stamped.exe" || fail "the time-stamped signature does not verify"
        grep -q 'Timestamp Server Signature verification: ok' "$SIGN_CA/stamped.exe.verify.log" ||
            fail "no verified time stamp: $(cat "$SIGN_CA/stamped.exe.verify.log")"
    else
        grep -q KAVRO_SIGN_TIMESTAMP_URL "$log" || fail "the time-stamping error does not name KAVRO_SIGN_TIMESTAMP_URL"
    fi
done

note "the signed build"
configure -DKAVRO_SIGN_CERT="$SIGN_CA/sign.pem" -DKAVRO_SIGN_KEY="$SIGN_CA/sign.key" || fail "configure: $(cat "$log")"
grep -q "Signed build" "$log" || fail "the signed configuration does not say so"
build || fail "the signed build failed: $(tail -n 30 "$log")"
setup="$SIGNED_BUILD/KavroInstaller.exe"
verifies "$setup" || fail "the signed setup program does not verify: $(cat "$setup.verify.log")"
grep -q 'Subject: /O=KAVRO Test/CN=KAVRO Test Signer' "$setup.verify.log" || fail "signer: $(cat "$setup.verify.log")"
grep -q 'Text description: KAVRO Installer' "$setup.verify.log" || fail "the signature names no program"
/usr/bin/python3 "$(dirname "$0")/pe_checksum.py" "$setup" || fail "the signed setup program's PE checksum is wrong"
# The programs inside the package, as the build packed them.
unpacked="$SIGN_CA/unpacked"
/usr/bin/python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' \
    "$SIGNED_BUILD/package/KavroPackage.zip" "$unpacked"
for exe in kavro.exe bin/kavro-helper.exe; do
    verifies "$unpacked/$exe" || fail "the packed $exe does not verify: $(cat "$unpacked/$exe.verify.log")"
done
cmp -s "$unpacked/kavro.exe" "$SIGNED_BUILD/product-root/kavro.exe" &&
    fail "the product folder's own kavro.exe was signed in place"

note "a byte flipped inside the package resource"
flipped="$SIGN_CA/flipped.exe"
/usr/bin/python3 - "$setup" "$SIGNED_BUILD/package/KavroPackage.bin" "$flipped" <<'PY'
import sys
exe = bytearray(open(sys.argv[1], "rb").read())
package = open(sys.argv[2], "rb").read()
at = exe.find(package)
assert at > 0 and exe.find(package, at + 1) < 0, "the package is not in the setup program once"
exe[at + len(package) // 2] ^= 0x01
open(sys.argv[3], "wb").write(exe)
PY
if verifies "$flipped"; then fail "a setup program with a flipped package byte still verifies"; fi
grep -qi 'mismatch\|failed' "$flipped.verify.log" || fail "no digest mismatch reported: $(cat "$flipped.verify.log")"
echo "signing: ok"
