#pragma once

// XSD validation of the fiscal documents with libxml2. Each schema file is read once per process
// run and shared by every thread afterwards.

#include <QByteArray>
#include <QString>

namespace tarvo::nfe {

struct ValidacaoEsquema {
    enum class Situacao { Valido, Invalido, NaoEhXml, EsquemaIndisponivel };
    Situacao situacao = Situacao::Valido;
    QString mensagem; // the schema's (or the parser's) message of the first fault
    int numero = 0;   // libxml2's number of that fault
    QString detalhe;  // "Linha 1 (/NFe/infNFe/…/vNF): <message>", one line per fault (20 at most)
};

// Validates the document against the schema file (its includes and imports sit beside it).
ValidacaoEsquema ValidaEsquemaXml(const QByteArray &documento, const QString &arquivoEsquema);

// True when the document passes the schema but for the signature it does not carry yet, checked
// as it is read, without the tree ValidaEsquemaXml builds; false says only that ValidaEsquemaXml
// is to be asked. The quick answer for documents just made, which all pass.
bool SoFaltaAssinaturaXml(const QByteArray &documento, const QString &arquivoEsquema);

} // namespace tarvo::nfe
