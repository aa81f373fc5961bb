#pragma once

// The one check of a file name the handheld web service lists, made before the name reaches a
// path, a download or a rename: a bare name (no folder separator, no "..", no control
// character), of the kind's mask, within the size cap.

#include <QString>
#include <QtGlobal>

#include <optional>

namespace tarvo::salesforce {

enum class TipoArquivoCaptura { Pedido, CaixaVendedor, NaoVenda, PreClientes, RotaGps };

// Largest capture file accepted: a day of one handheld's documents is a few hundred kilobytes.
inline constexpr qint64 kMaxBytesArquivoCaptura = 8 * 1024 * 1024;

// "XMLPED_*.XML", "XMLCXVDR_*.XML", "XMLMOTNVENDA*.XML", "XMLPRECLIENTES*.XML",
// "RotaGPS_gpstracker_*.XML".
QString MascaraArquivoCaptura(TipoArquivoCaptura tipo);

// Why the name is refused ("Arquivo recusado: "<name>" <reason>."), or nothing when it may be
// used. A negative size is one the service did not tell; the download then checks it.
std::optional<QString> RecusaNomeArquivoCaptura(const QString &nome, TipoArquivoCaptura tipo,
                                                qint64 tamanho = -1,
                                                qint64 maxBytes = kMaxBytesArquivoCaptura);

// The same, throwing tarvo::Error with the refusal.
void ConfereNomeArquivoCaptura(const QString &nome, TipoArquivoCaptura tipo, qint64 tamanho = -1,
                               qint64 maxBytes = kMaxBytesArquivoCaptura);

} // namespace tarvo::salesforce
