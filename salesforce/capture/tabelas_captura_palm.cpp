/*
 * Describes the two capture tables as field lists and moves rows between them and Palm database
 * files. Reading finds the file, checks its type and creator, decodes each record by the Palm
 * field list and stores the values in a LinhaCaptura. Writing goes the other way and encodes only
 * the Palm fields, so values in the extra fields do not reach the file. A row holds one flat list
 * of values, Palm fields first and extra fields after them, and points to its table instead of
 * copying it. The table must therefore outlive its rows, which the two static tables do.
 */
#include "salesforce/capture/tabelas_captura_palm.h"

#include "framework/core/errors.h"

#include <QDir>
#include <QFileInfo>

namespace tarvo::salesforce {

namespace {

constexpr auto I32 = PalmFieldType::Int32;
constexpr auto DT = PalmFieldType::DateTime;
constexpr auto TXT = PalmFieldType::String;
constexpr auto DBL = PalmFieldType::Double;

// The size defaults to 100, so the fields below state one only where theirs differs.
PalmField campo(const char *nome, PalmFieldType tipo, int tamanho = 100)
{
    return PalmField{QString::fromLatin1(nome), tipo, tamanho};
}

TabelaCapturaPalm montaPedidos()
{
    TabelaCapturaPalm t{
        QStringLiteral("PED_SYNC.pdb"), QStringLiteral("PED_SYNC"), "U013", "RyS1", {}, {}};
    // The order here is the record layout: values are decoded and encoded by position, so moving,
    // adding or removing a field changes how every record is read and written.
    t.camposPalm = {
        campo("COD_PED", I32),       campo("COD_CLI", I32),      campo("DATA_VENDA", DT),
        campo("DATA_ENTREGA", DT),   campo("OBS", TXT, 200),     campo("COD_PAGTO", I32),
        campo("STATUS", TXT),        campo("VLR_TOTBRUTO", DBL), campo("VLR_TOTDESC", DBL),
        campo("VLR_TOTLIQ", DBL),    campo("GERADO_SYNC", TXT),  campo("HORA_CAD", TXT),
        campo("DATA_SINC", DT),      campo("HORA_SINC", TXT),    campo("NUM_NF", I32),
        campo("GERA_NF", TXT),       campo("BC_ICMS", DBL),      campo("VR_ICMS", DBL),
        campo("VR_TOTAL_PROD", DBL), campo("VR_NF", DBL),        campo("FORA_EST", TXT),
        campo("VR_ICMSST", DBL),     campo("BC_ICMSST", DBL),
    };
    // These fields take no part in decoding or encoding, so their order is free. Their names must
    // not repeat a Palm field's in any case, because the search by name would stop at the Palm
    // one.
    t.camposExtras = {
        campo("S_DATA_VENDA", TXT, 10),
        campo("S_DATA_ENTREGA", TXT, 10),
        campo("sDATA_SINC", TXT, 10),
        campo("COD_TIPO_OP", I32),
        campo("CODIGOINTEGRACAORY", TXT, 20),
        campo("DATA_FECHTO", DT),
        campo("HORA_FECHTO", TXT, 10),
        campo("VLR_TOTVERBA", DBL),
        campo("COD_FIL", I32),
        campo("VERSAO", TXT, 15),
        campo("GPS_ENDERECO", TXT, 150),
        campo("GPS_LATITUDE", TXT, 20),
        campo("GPS_LONGITUDE", TXT, 20),
    };
    return t;
}

TabelaCapturaPalm montaItens()
{
    TabelaCapturaPalm t{QStringLiteral("PED_SYNC_ITEM.PDB"),
                        QStringLiteral("PED_SYNC_ITEM"),
                        "U014",
                        "RyS1",
                        {},
                        {}};
    // As with the order headers, position matters here: value i of a decoded record belongs to
    // field i of this list.
    t.camposPalm = {
        campo("COD_PED", I32),
        campo("COD_PROD", I32),
        campo("UNID", TXT),
        campo("QTD", DBL),
        campo("VLR_UNID", DBL),
        campo("VLR_TOTAL", DBL),
        campo("VLR_DESCONTO", DBL),
        campo("STATUS", TXT),
        campo("COD_LSTPRC", TXT),
        campo("VLR_VENDA_ORIG", DBL),
        campo("TIPO_OPER", TXT),
        campo("ST", TXT),
        campo("ICMS", DBL),
        campo("BASEICMS", DBL),
        campo("SENHA_NEGOC_ESPECIFICA", I32),
        campo("ICMSST", DBL),
        campo("BASEICMSST", DBL),
        campo("MVAST", DBL),
    };
    t.camposExtras = {
        campo("DESCONTO", DBL),        campo("BONIFICACAO", DBL),  campo("VLR_VERBA", DBL),
        campo("QTD_BONIFICACAO", DBL), campo("OBS_ITEM", TXT, 40), campo("COD_SERV", I32),
        campo("VLR_SERV", DBL),
    };
    return t;
}

// Both marks are compared byte for byte, case included, before any record is decoded, so the items
// file given as the orders table is refused here instead of being read with the wrong fields.
void confereCabecalho(const TabelaCapturaPalm &tabela, const PalmDatabase &banco,
                      const QString &origem)
{
    if (banco.type != tabela.tipo || banco.creator != tabela.criador)
        throw Error(QStringLiteral("Arquivo Palm %1: tipo %2 e criador %3; a tabela %4 é tipo %5 "
                                   "e criador %6.")
                        .arg(origem, QString::fromLatin1(banco.type),
                             QString::fromLatin1(banco.creator), tabela.nomeBanco,
                             QString::fromLatin1(tabela.tipo),
                             QString::fromLatin1(tabela.criador)));
}

// It is all or nothing: the first record that fails to decode throws, and the rows already built
// are dropped.
QList<LinhaCaptura> linhasDoBanco(const TabelaCapturaPalm &tabela, const PalmDatabase &banco,
                                  const QString &origem)
{
    confereCabecalho(tabela, banco, origem);
    QList<LinhaCaptura> linhas;
    linhas.reserve(banco.records.size());
    for (qsizetype r = 0; r < banco.records.size(); ++r) {
        QVariantList valores;
        try {
            valores = decodePalmRecord(tabela.camposPalm, banco.records.at(r));
        } catch (const Error &e) {
            // Records are numbered from 1 in the message, so index 0 is reported as "registro 1".
            // The decoder's own message is kept at the end.
            throw Error(QStringLiteral("Arquivo Palm %1, registro %2: %3")
                            .arg(origem)
                            .arg(r + 1)
                            .arg(e.message()));
        }
        // The row starts with all its values null and only the Palm fields are set below, which is
        // why the extra fields of a row read from a file stay null.
        LinhaCaptura linha(tabela);
        for (qsizetype i = 0; i < valores.size(); ++i)
            linha.define(tabela.camposPalm.at(i).name, valores.at(i));
        linhas.append(linha);
    }
    return linhas;
}

} // namespace

// Built on the first call and kept for the rest of the program, so its address is stable. Rows
// store that address and bancoTabelaCapturaPalm compares it, so a copy of the table does not count
// as the same table.
const TabelaCapturaPalm &tabelaPedidosCaptura()
{
    static const TabelaCapturaPalm tabela = montaPedidos();
    return tabela;
}

const TabelaCapturaPalm &tabelaItensPedidoCaptura()
{
    static const TabelaCapturaPalm tabela = montaItens();
    return tabela;
}

// Reserves one null value per field: an order row has 23 Palm and 13 extra fields, so 36 values.
// Only the table's address is kept, so a temporary table must not be passed.
LinhaCaptura::LinhaCaptura(const TabelaCapturaPalm &tabela)
    : tabela_(&tabela), valores_(tabela.camposPalm.size() + tabela.camposExtras.size())
{
}

// Extra fields are numbered after the Palm ones: COD_TIPO_OP, the fourth extra of the orders, is
// at 23 + 3 = 26. An unknown name throws instead of giving -1, so valor and define can use the
// result as an index without a check.
qsizetype LinhaCaptura::posicao(const QString &campo) const
{
    const qsizetype palm = tabela_->camposPalm.size();
    for (qsizetype i = 0; i < palm; ++i) {
        if (tabela_->camposPalm.at(i).name.compare(campo, Qt::CaseInsensitive) == 0)
            return i;
    }
    for (qsizetype i = 0; i < tabela_->camposExtras.size(); ++i) {
        if (tabela_->camposExtras.at(i).name.compare(campo, Qt::CaseInsensitive) == 0)
            return palm + i;
    }
    throw Error(QStringLiteral("Tabela %1 não tem o campo %2.").arg(tabela_->nomeBanco, campo));
}

// A field that was never set gives a null value, which converts to 0 or to empty text.
QVariant LinhaCaptura::valor(const QString &campo) const
{
    return valores_.at(posicao(campo));
}

// The value is stored as given, with no check against the field's declared type or size.
void LinhaCaptura::define(const QString &campo, const QVariant &valor)
{
    valores_[posicao(campo)] = valor;
}

// Works because the Palm fields come first in the list: the first 23 values of an order row, or
// the first 18 of an item row.
QVariantList LinhaCaptura::valoresPalm() const
{
    return valores_.mid(0, tabela_->camposPalm.size());
}

QString arquivoTabelaCaptura(const TabelaCapturaPalm &tabela, const QString &pasta)
{
    // Listing the folder makes the match independent of the file system's own case rules. Sorting
    // by name fixes the choice when two names differ only in case, and a folder that does not
    // exist gives an empty list and so the same refusal as a missing file.
    const QStringList arquivos = QDir(pasta).entryList(QDir::Files, QDir::Name);
    for (const QString &arquivo : arquivos) {
        if (arquivo.compare(tabela.arquivo, Qt::CaseInsensitive) == 0)
            return QDir(pasta).filePath(arquivo);
    }
    throw Error(QStringLiteral("Arquivo %1 não encontrado na pasta %2.")
                    .arg(tabela.arquivo, QDir::toNativeSeparators(pasta)));
}

QList<LinhaCaptura> leTabelaCapturaPalm(const TabelaCapturaPalm &tabela, const QByteArray &bytes,
                                        const QString &origem, const PalmReadLimits &limites)
{
    return linhasDoBanco(tabela, readPalmDatabase(bytes, origem, limites), origem);
}

QList<LinhaCaptura> leTabelaCapturaPalm(const TabelaCapturaPalm &tabela, const QString &pasta,
                                        const PalmReadLimits &limites)
{
    // The path has the spelling found on disk, and the refusals name the file without its folder.
    const QString caminho = arquivoTabelaCaptura(tabela, pasta);
    return linhasDoBanco(tabela, readPalmDatabaseFile(caminho, limites),
                         QFileInfo(caminho).fileName());
}

PalmDatabase bancoTabelaCapturaPalm(const TabelaCapturaPalm &tabela,
                                    const QList<LinhaCaptura> &linhas)
{
    PalmDatabase banco;
    banco.name = tabela.nomeBanco;
    banco.type = tabela.tipo;
    banco.creator = tabela.criador;
    banco.records.reserve(linhas.size());
    for (const LinhaCaptura &linha : linhas) {
        // Compares addresses, not contents. Without this, an item row could be encoded with the
        // order fields, since the values carry no field names.
        if (&linha.tabela() != &tabela)
            throw Error(QStringLiteral("Linha da tabela %1 gravada na tabela %2.")
                            .arg(linha.tabela().nomeBanco, tabela.nomeBanco));
        banco.records.append(encodePalmRecord(tabela.camposPalm, linha.valoresPalm()));
    }
    return banco;
}

void gravaTabelaCapturaPalm(const TabelaCapturaPalm &tabela, const QList<LinhaCaptura> &linhas,
                            const QString &pasta)
{
    // An empty path means the current directory to QDir, so without this check the file would be
    // written there.
    if (pasta.trimmed().isEmpty())
        throw Error(QStringLiteral("Diretório não foi informado!"));
    // The whole database is built before the write is called, so a foreign row or a value that
    // cannot be encoded throws before the file is touched.
    writePalmDatabaseFile(QDir(pasta).filePath(tabela.arquivo),
                          bancoTabelaCapturaPalm(tabela, linhas));
}

} // namespace tarvo::salesforce
