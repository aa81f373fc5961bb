#pragma once

// The portfolio configuration file that carries a bank set-up from one database to another:
// Windows-1252 text, CR LF lines, each a two-character record type and its fields, every one
// followed by "|" ("01" bank and engine, "02" boleto texts, "03" return and remittance, "04" the
// option texts, "05" the cash-and-banks link). The format has no escaping, so a value holding
// "|" or a line break is refused by name; numbers carry a decimal comma whatever the
// workstation; the file is named after the description with what a file name cannot hold
// taken out.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace tarvo::db {
class Database;
}

namespace tarvo::receivables {

// The file's text for a portfolio (CB_CARCOB columns) and its option texts. Throws
// tarvo::Error naming the field when a value holds "|" or a line break.
QByteArray MontaConfiguracaoCarteira(const QVariantMap &carteira, const QStringList &opcoes);

// The folder joined with the description made a file name (no separators, "..", control or
// reserved characters) and ".txt".
QString NomeArquivoConfiguracao(const QString &pasta, const QString &descricao);

// Writes the file (whole or not at all, an existing one replaced); its path. Throws
// tarvo::Error.
QString ExportaConfiguracaoCarteira(const QString &pasta, const QString &descricao,
                                    const QVariantMap &carteira, const QStringList &opcoes);

struct ConfiguracaoLida {
    QVariantMap campos; // only the columns the file set (blank fields leave the default)
    QStringList opcoes; // of the last "04" line
    bool temOpcoes = false;
};

// The bank code of the first line (its second field, trimmed).
QString BancoConfiguracao(const QByteArray &arquivo);

// Reads the records. Throws tarvo::Error for a number that is not one.
ConfiguracaoLida LeConfiguracaoCarteira(const QByteArray &arquivo);

struct ResultadoImportacao {
    bool ok = false;
    QString mensagem;
    QString tipo; // "I" or "E"
    ConfiguracaoLida dados;
};

// Checks the path and the first line's bank among the company's banks, then reads the file.
// Nothing is written to the database.
ResultadoImportacao ImportaConfiguracaoCarteira(db::Database &db, int empresa,
                                                const QString &caminho);

} // namespace tarvo::receivables
