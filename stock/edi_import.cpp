#include "stock/edi_import.h"

#include "framework/core/caminhos.h"

#include "framework/core/cp1252.h"
#include "framework/core/dates.h"
#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"
#include "framework/db/transaction.h"
#include "stock/entrada_nproc_routines.h"

#include <QSqlQuery>

namespace tarvo::stock {

namespace {

bool isBlank(QChar c)
{
    return c.unicode() >= 1 && c.unicode() <= u' ';
}

QString errorText(const std::exception &e)
{
    if (const auto *dbError = dynamic_cast<const db::DbError *>(&e))
        return dbError->originalMessage();
    if (const auto *error = dynamic_cast<const Error *>(&e))
        return error->message();
    return QString::fromLocal8Bit(e.what());
}

// The file's lines, numbered from 1, blank ones left out.
struct Line {
    int number = 0;
    QStringList fields;
    QString field(int i) const { return i < fields.size() ? fields.at(i) : QString(); }
    QString record() const { return field(0); }
};

QList<Line> readLines(const QString &path)
{
    // A supplier's EDI file is a few hundred lines; a wrong file chosen stays out of memory.
    constexpr qint64 kMaiorArquivo = 64ll * 1024 * 1024;
    const QStringList texts = fromCp1252(LeArquivoAte(path, kMaiorArquivo)).split(u'\n');
    QList<Line> lines;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        QString text = texts.at(i);
        if (text.endsWith(u'\r'))
            text.chop(1);
        if (!text.trimmed().isEmpty())
            lines.append({int(i + 1), splitEdiLine(text)});
    }
    return lines;
}

double decimalField(const Line &line, int index, const QString &what)
{
    bool ok = false;
    const double value = line.field(index).toDouble(&ok);
    if (!ok)
        throw ConversionError(QStringLiteral("Linha %1: %2 inválido: \"%3\".")
                                  .arg(line.number)
                                  .arg(what, line.field(index)));
    return value;
}

int integerField(const Line &line, int index, const QString &what)
{
    bool ok = false;
    const int value = line.field(index).toInt(&ok);
    if (!ok)
        throw ConversionError(QStringLiteral("Linha %1: %2 inválido: \"%3\".")
                                  .arg(line.number)
                                  .arg(what, line.field(index)));
    return value;
}

QString dateField(const Line &line, int index)
{
    try {
        return FormatDateCSV(line.field(index));
    } catch (const ConversionError &) {
        throw ConversionError(QStringLiteral("Linha %1: data inválida: \"%2\".")
                                  .arg(line.number)
                                  .arg(line.field(index)));
    }
}

class EdiImport {
public:
    EdiImport(db::Database &db, int company, const QString &path, const QString &documentType,
              const QString &cfop, const EdiMemoSink &sink)
        : db_(db), company_(company), path_(path), documentType_(documentType), cfop_(cfop),
          sink_(sink)
    {
    }

    EdiImportResult run();

private:
    void memo(const QString &text)
    {
        result_.memo << text;
        if (sink_)
            sink_(text);
    }
    void cancel(const QString &reason)
    {
        memo(QStringLiteral("Erro na captura do arquivo ") + path_);
        memo(reason);
        memo(QStringLiteral("Captura cancelada"));
    }
    // The group's header; 0 when the procedure returned no entry number.
    qint64 insertHeader(const Line &line);
    void insertItem(qint64 entry, int item, const Line &line);
    void updateBill(qint64 entry, const Line &line);

    db::Database &db_;
    int company_;
    QString path_;
    QString documentType_;
    QString cfop_;
    const EdiMemoSink &sink_;
    EdiImportResult result_;
};

EdiImportResult EdiImport::run()
{
    memo(QStringLiteral("Iniciando captura do arquivo ") + path_);
    try {
        if (documentType_ != QLatin1String("PD") && documentType_ != QLatin1String("NF"))
            throw Error(QStringLiteral(
                "Tipo de lançamento deve ser especificado para este tipo de layout"));
        const QList<Line> lines = readLines(path_);
        db::Transaction tx(db_);
        int headers = 0;
        qsizetype at = 0;
        while (at < lines.size()) {
            const Line &first = lines.at(at);
            // A group that does not open with its header would add its items to the previous
            // movement: the file is refused instead.
            if (first.record() != QLatin1String("1"))
                throw Error(QStringLiteral("Linha %1: o grupo deve começar por um registro \"1\" "
                                           "(cabeçalho do movimento), mas começa por \"%2\".")
                                .arg(first.number)
                                .arg(first.record()));
            const qint64 entry = insertHeader(first);
            if (entry <= 0) {
                memo(QStringLiteral("Erro na captura do arquivo ") + path_);
                result_.message = QStringLiteral("Erro, Lançamento nulo!");
                memo(QStringLiteral("Captura cancelada"));
                return result_;
            }
            ++headers;
            ++at;
            for (int item = 1; at < lines.size() && lines.at(at).record() == QLatin1String("2");
                 ++item, ++at)
                insertItem(entry, item, lines.at(at));
            if (at >= lines.size())
                throw Error(QStringLiteral("Linha %1: o arquivo termina sem o registro \"3\" "
                                           "(fatura) do documento %2.")
                                .arg(first.number)
                                .arg(first.field(4)));
            const Line &bill = lines.at(at);
            if (bill.record() != QLatin1String("3"))
                throw Error(QStringLiteral("Linha %1: esperado o registro \"3\" (fatura) do "
                                           "documento %2, mas a linha começa por \"%3\".")
                                .arg(bill.number)
                                .arg(first.field(4), bill.record()));
            updateBill(entry, bill);
            ++at;
        }
        tx.commit();
        result_.imported = true;
        result_.headers = headers;
        memo(QStringLiteral("Total de registros Capturados ") + QString::number(headers));
        memo(QStringLiteral("Arquivo ") + path_ + QStringLiteral(" capturado com sucesso"));
    } catch (const std::exception &e) {
        cancel(errorText(e));
    }
    return result_;
}

qint64 EdiImport::insertHeader(const Line &line)
{
    const QString issued = dateField(line, 5);
    const bool invoice = documentType_ == QLatin1String("NF");
    return SP_ERP_INCCE_MOVIM_NPROC(
               db_, {.PCOD_EMP = company_,
                     .PDATA = DataNproc(issued, "PDATA"),
                     .PCOD_DIV = integerField(line, 2, QStringLiteral("filial")),
                     .PCOD_FORN = integerField(line, 1, QStringLiteral("código do fornecedor")),
                     .PDOC = integerField(line, 4, QStringLiteral("documento")),
                     .PDT_EMISSAO = DataNproc(issued, "PDT_EMISSAO"),
                     .PDT_SAIDA = DataNproc(dateField(line, 6), "PDT_SAIDA"),
                     .PCFOP = cfop_.isEmpty() ? line.field(7) : cfop_,
                     .PTIPO = invoice ? QStringLiteral("1") : QStringLiteral("2"),
                     .PFISCAL = invoice ? QStringLiteral("S") : QStringLiteral("N"),
                     .PVR_PRODUTOS = 0,
                     .PSERIE = QStringLiteral("01"),
                     .PVLR_TOT_PRODUTOS = 0,
                     .POBS_TITULO_FINANC = QStringLiteral(""),
                     .PNUM_TITULO_FINANC = QStringLiteral(""),
                     .PORIGEM = 0})
        .PLANC;
}

void EdiImport::insertItem(qint64 entry, int item, const Line &line)
{
    QSqlQuery found =
        db_.exec(QStringLiteral("SELECT COD_PROD FROM CE_PRODUTOS WHERE COD_EMP = ? AND "
                                "COD_AUX = ? ORDER BY COD_PROD"),
                 {company_, line.field(1)});
    if (!found.next())
        throw Error(QStringLiteral("O código : ") + line.field(1) +
                    QStringLiteral(" não possui um produto associado!"));
    const QString code = found.value(0).toString().trimmed();
    found.finish();
    const double quantity = decimalField(line, 2, QStringLiteral("quantidade"));
    const double total = decimalField(line, 3, QStringLiteral("valor total do item"));
    if (quantity == 0)
        throw Error(QStringLiteral("Linha %1: o item do código %2 tem quantidade zero; não é "
                                   "possível calcular o valor unitário.")
                        .arg(line.number)
                        .arg(line.field(1)));
    SP_ERP_INCCE_MOVIM_ITEM_NPROC(db_, {.PCOD_EMP = company_,
                                        .PLANC = int(entry),
                                        .PITEM = item,
                                        .PPRODUTO = code,
                                        .PQTD = quantity,
                                        .PVRUNIT = ArredondaValor(total / quantity, 2)});
}

void EdiImport::updateBill(qint64 entry, const Line &line)
{
    const double total = ArredondaValor(decimalField(line, 3, QStringLiteral("valor total")), 2);
    SP_ERP_ALTCE_MOVIM_NPROC(db_, {.PCOD_EMP = company_,
                                   .PLANC = int(entry),
                                   .PVR_PRODUTOS = total,
                                   .PVLR_TOT_PRODUTOS = total,
                                   .PDT_VENCTO = DataNproc(dateField(line, 2), "PDT_VENCTO"),
                                   .POBS_TITULO_FINANC = line.field(7),
                                   .PNUM_TITULO_FINANC = line.field(1)});
}

} // namespace

QStringList splitEdiLine(const QString &line)
{
    QStringList fields;
    const qsizetype size = line.size();
    qsizetype at = 0;
    const auto skipBlanks = [&] {
        while (at < size && isBlank(line.at(at)))
            ++at;
    };
    skipBlanks();
    while (at < size) {
        QString field;
        if (line.at(at) == u'"') {
            ++at;
            while (at < size) {
                if (line.at(at) == u'"') {
                    if (at + 1 < size && line.at(at + 1) == u'"') {
                        field += u'"';
                        at += 2;
                        continue;
                    }
                    ++at;
                    break;
                }
                field += line.at(at++);
            }
        } else {
            const qsizetype start = at;
            while (at < size && !isBlank(line.at(at)) && line.at(at) != u',')
                ++at;
            field = line.mid(start, at - start);
        }
        fields << field;
        skipBlanks();
        if (at < size && line.at(at) == u',') {
            if (at + 1 == size)
                fields << QString();
            ++at;
            skipBlanks();
        }
    }
    return fields;
}

QString FormatDateCSV(const QString &sixDigits)
{
    const QString text = sixDigits.trimmed();
    bool digits = text.size() == 6;
    for (const QChar c : text)
        digits = digits && c.isDigit();
    const std::optional<QDate> date =
        digits ? lerDataBR(text.left(2) + u'/' + text.mid(2, 2) + u'/' + text.mid(4, 2))
               : std::nullopt;
    if (!date)
        throw ConversionError(QStringLiteral("Data inválida: \"%1\".").arg(sixDigits));
    return date->toString(QStringLiteral("yyyy-MM-dd"));
}

EdiImportResult ImportarArquivoEDI(db::Database &db, int company, const QString &path,
                                   const QString &documentType, const QString &cfop,
                                   const EdiMemoSink &memo)
{
    return EdiImport(db, company, path, documentType.trimmed(), cfop.trimmed(), memo).run();
}

QList<QPair<QString, QString>> ediCfopChoices(db::Database &db, int company)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT COD_FISCAL, DESCRICAO FROM TCFO WHERE COD_EMP = ? "
                                         "ORDER BY COD_FISCAL"),
                          {company});
    QList<QPair<QString, QString>> list;
    while (q.next())
        list.append({q.value(0).toString().trimmed(), q.value(1).toString().trimmed()});
    return list;
}

} // namespace tarvo::stock
