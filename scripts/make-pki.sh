#!/usr/bin/env bash
# A throw-away test CA and a loopback server certificate signed by it.
set -euo pipefail
out=$1
[ -s "$out/server.pem" ] && [ -s "$out/ca.pem" ] && exit 0
mkdir -p "$out"
cd "$out"
cat > ca.cnf <<'CNF'
[req]
distinguished_name = dn
prompt = no
[dn]
CN = Quenvia Test CA
[ext]
basicConstraints = critical,CA:TRUE
keyUsage = critical,keyCertSign,cRLSign
subjectKeyIdentifier = hash
CNF
cat > server.cnf <<'CNF'
[req]
distinguished_name = dn
prompt = no
[dn]
CN = localhost
[ext]
basicConstraints = CA:FALSE
keyUsage = critical,digitalSignature,keyEncipherment
extendedKeyUsage = serverAuth
subjectAltName = DNS:localhost,IP:127.0.0.1
authorityKeyIdentifier = keyid
CNF
openssl req -x509 -newkey rsa:2048 -nodes -days 3650 -keyout ca-key.pem -out ca.pem \
  -config ca.cnf -extensions ext 2>/dev/null
openssl req -newkey rsa:2048 -nodes -keyout server-key.pem -out server.csr -config server.cnf 2>/dev/null
openssl x509 -req -in server.csr -CA ca.pem -CAkey ca-key.pem -CAcreateserial -days 3650 \
  -extfile server.cnf -extensions ext -out server.pem 2>/dev/null
# A second, unrelated CA: tests use it to show that a foreign trust anchor fails.
openssl req -x509 -newkey rsa:2048 -nodes -days 3650 -keyout other-ca-key.pem -out other-ca.pem \
  -config ca.cnf -extensions ext -subj "/CN=Unrelated Test CA" 2>/dev/null
rm -f server.csr
echo "setup: test PKI in $out"
