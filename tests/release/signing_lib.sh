#!/usr/bin/env bash
# shellcheck disable=SC2034  # the variables set here are read by the scripts that source this file
# Shared by the signing tests: the throwaway CA, made with openssl at test
# time (no key is ever kept in the tree), and the signed second build.
# shellcheck source=../../tools/signing-env
source "$(dirname "${BASH_SOURCE[0]}")/../../tools/signing-env"
kavro_verify_options
SIGN_CA="$KAVRO_BUILD/signing-ca"
SIGNED_BUILD="$KAVRO_BUILD/reproducible/second"

# make_ca: a root CA, a code-signing certificate it issued with its key (PEM),
# the same as a PKCS#12 file with a password, the key alone with a password,
# a key of nobody's, and a time-stamping authority's certificate and key.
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
        openssl pkey -in sign.key -aes256 -passout 'pass:test pass phrase' -out sign-locked.key
        openssl genrsa -out other.key 2048
        # A time-stamping authority under the same root.
        printf '%s\n' '[tsa_leaf]' 'basicConstraints=critical,CA:FALSE' 'keyUsage=critical,digitalSignature' \
            'extendedKeyUsage=critical,timeStamping' 'subjectKeyIdentifier=hash' 'authorityKeyIdentifier=keyid' \
            '[tsa]' 'default_tsa=tsa_config' '[tsa_config]' 'serial=tsa.serial' 'signer_digest=sha256' \
            'default_policy=1.2.3.4.1' 'digests=sha256,sha384,sha512,sha1' 'ess_cert_id_alg=sha256' >tsa.cnf
        echo 01 >tsa.serial
        openssl req -newkey rsa:2048 -nodes -keyout tsa.key -out tsa.csr -subj "/CN=KAVRO Test Time Stamps"
        openssl x509 -req -in tsa.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 \
            -extfile tsa.cnf -extensions tsa_leaf -out tsa.pem
    ) >"$SIGN_CA/openssl.log" 2>&1 || { cat "$SIGN_CA/openssl.log"; fail "openssl could not make the test CA"; }
}

# verifies FILE: the file's signature (and time stamp) checks out against the test CA.
verifies() {
    osslsigncode verify "${KAVRO_VERIFY_OPTIONS[@]}" -CAfile "$SIGN_CA/ca.pem" -TSA-CAfile "$SIGN_CA/ca.pem" -in "$1" >"$1.verify.log" 2>&1
}
