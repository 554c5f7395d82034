# Shared by the signing tests: the throwaway CA, made with openssl at test
# time (no key is ever kept in the tree), and the signed second build.
SIGN_CA="$KAVRO_BUILD/signing-ca"
SIGNED_BUILD="$KAVRO_BUILD/reproducible/second"

# make_ca: a root CA, a code-signing certificate it issued with its key (PEM),
# the same as a PKCS#12 file with a password, and a key of nobody's.
make_ca() {
    rm -rf "$SIGN_CA"
    mkdir -p "$SIGN_CA"
    (
        cd "$SIGN_CA"
        umask 077
        printf '%s\n' '[leaf]' 'basicConstraints=critical,CA:FALSE' 'keyUsage=critical,digitalSignature' \
            'extendedKeyUsage=codeSigning' 'subjectKeyIdentifier=hash' 'authorityKeyIdentifier=keyid' >leaf.cnf
        openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 2 -subj "/CN=KAVRO Test Root" \
            -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign
        openssl req -newkey rsa:2048 -nodes -keyout sign.key -out sign.csr -subj "/O=KAVRO Test/CN=KAVRO Test Signer"
        openssl x509 -req -in sign.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 \
            -extfile leaf.cnf -extensions leaf -out sign.pem
        openssl pkcs12 -export -inkey sign.key -in sign.pem -out sign.p12 -passout 'pass:test pass phrase'
        openssl genrsa -out other.key 2048
    ) >"$SIGN_CA/openssl.log" 2>&1 || { cat "$SIGN_CA/openssl.log"; fail "openssl could not make the test CA"; }
}

# verifies FILE: the file's signature checks out against the test CA.
verifies() { osslsigncode verify -ignore-cdp -CAfile "$SIGN_CA/ca.pem" -in "$1" >"$1.verify.log" 2>&1; }
