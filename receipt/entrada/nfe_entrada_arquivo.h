#pragma once

// The receiving folder of the suppliers' NF-e files and the gate every file passes before
// anything of it is read: the safe loader (no DTD, entity or network, size capped), the
// national schema of the processed NF-e, and the document's signatures, checked against the
// certificate it carries and, with a CA file configured, chained to the authorities at the
// document's issue date. Only then is the document read, through GetNfeProcBinding.

#include "framework/core/errors.h"
#include "framework/xml/xml_document.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace tarvo::receipt {

// The files the window lists: "*.xml" in any letter case, in name order, without the names
// that begin with "_" (a saved document's file gets that mark). nullopt when the folder does
// not exist; one blank entry when it holds none.
std::optional<QStringList> ListaArquivosEntrada(const QString &pasta);

// The folder a PATH_XML_ENTRADA names, typed with Windows or local separators.
QString PastaArquivosEntrada(const QString &parametro);

// The file name without its folder and without its final extension only: a dot in a folder or
// in the name ("NF.123.xml") stays.
QString NomeArquivoXMLDe(const QString &caminho);

// Where the gate finds the schemas and the authorities (KELM.INI: [NFE] ESQUEMAS and
// [NFE] CA_AUTORIZADORES, through the NF-e settings).
struct ConfiguracaoPortaoNFe {
    QString pastaEsquemas;
    QString caAutorizadores; // empty: the chain is not judged
};
ConfiguracaoPortaoNFe LeConfiguracaoPortaoNFe();

// A refused file: the text to show the clerk (kind "E").
class RecusaArquivoNFe : public Error {
public:
    using Error::Error;
};

struct DocumentoNFeRecebido {
    xml::XmlDocument documento;
    // False when no CA file is configured: the signature matched the document's own
    // certificate, but who issued that certificate was not checked.
    bool cadeiaConferida = false;
};

// The Part's message for a file outside the distribution layout, followed by the fault.
QString MensagemArquivoForaDoPadrao(const QString &falha);
// Told once per file when no CA file is configured.
QString MensagemCadeiaNaoConferida();

// Reads the file through the gate. Throws RecusaArquivoNFe: not well-formed, too large, with a
// DOCTYPE or not valid against its schema → MensagemArquivoForaDoPadrao with the first fault;
// an access key whose check digit is wrong, or whose CNPJ (CPF) is not the issuer's → our own
// message naming the field; unsigned, altered since signing or signed by a certificate the
// authorities did not confirm at the issue date → our own message with the reason (OpenSSL's
// text goes to Logs_NFe_Entrada/AssinaturasRecusadas.txt of the home folder).
DocumentoNFeRecebido AbreDocumentoNFeRecebido(const QString &caminho,
                                              const ConfiguracaoPortaoNFe &cfg);

} // namespace tarvo::receipt
