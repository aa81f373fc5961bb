/*
 * Imports a collector's receipt file into a new route (CR_ROMANEIO), one open instalment per line.
 * ImportaRecebimentosCobrador creates the route header, then for each line splits the fields,
 * converts them to typed values and passes them to SP_ERP_INT_ROMANEIO_ITENS, which finds the
 * instalment and records the receipt. The header must come first because its ROMID ties the items
 * and receipts together. One outer transaction spans the whole file, and its commit is reached
 * only if every line succeeds.
 */
#include "receivables/integracao_recebimentos.h"

#include "framework/app/rights.h"
#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/row_lock.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "receivables/contadores_receber.h"
#include "receivables/menus_financeiros.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTextStream>

namespace tarvo::receivables {

using namespace Qt::StringLiterals;

namespace {

// Space, tab and the other control characters count as separators along with the comma.
bool separador(QChar c)
{
    return c == u',' || c.unicode() <= u' ';
}

// Stops at a comma, so the caller can tell an empty field from mere spacing.
void pulaBrancos(const QString &s, qsizetype &pos)
{
    while (pos < s.size() && s.at(pos).unicode() <= u' ')
        ++pos;
}

// A decimal number with a point or a comma before its decimals, rounded to two decimals.
double valor(const QString &texto, const char *campo)
{
    // Just one separator is accepted: "1234,56" becomes 1234.56, but "1.234,56" is refused rather
    // than misread. A leading minus is allowed.
    static const QRegularExpression forma(u"^-?\\d+([.,]\\d+)?$"_s);
    const QString t = texto.trimmed();
    if (!forma.match(t).hasMatch())
        throw Error(u"%1 inválido: \"%2\""_s.arg(QString::fromUtf8(campo), texto));
    return ArredondaValor(QString(t).replace(u',', u'.').toDouble(), 2);
}

// Surrounding blanks are tolerated; empty text, decimals and values beyond the int range raise an
// error that names the field.
int inteiro(const QString &texto, const char *campo)
{
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    if (!ok)
        throw Error(u"%1 inválido: \"%2\""_s.arg(QString::fromUtf8(campo), texto));
    return n;
}

// The batch's payment line of the receipt, after the batch's last one.
void gravaPagamentoDoRecibo(db::Database &db, int empresa, int lote, int codFpg, double valor,
                         const QDate &data)
{
    const int seq = db.scalar(u"SELECT COALESCE(MAX(SEQ), 0) + 1 FROM CR_ROMANEIO_PAGTO"
                              " WHERE COD_EMP = ? AND LOTE = ?"_s,
                              {empresa, lote})
                        .toInt();
    db.exec(u"INSERT INTO CR_ROMANEIO_PAGTO (COD_EMP, LOTE, SEQ, COD_FPG, VALOR_PAGO, DATA_PAGTO)"
            " VALUES (?, ?, ?, ?, ?, ?)"_s,
            {empresa, lote, seq, codFpg, valor, data});
}

} // namespace

SP_ERP_INT_ROMANEIO_Result SP_ERP_INT_ROMANEIO(db::Database &db, int PCOD_EMP, const QDateTime &PDATA,
                                               int PCOD_VEND)
{
    return SP_ERP_INT_ROMANEIO_COBRANCA(db, PCOD_EMP, PDATA, PCOD_VEND, QString());
}

SP_ERP_INT_ROMANEIO_Result SP_ERP_INT_ROMANEIO_COBRANCA(db::Database &db, int PCOD_EMP,
                                                        const QDateTime &PDATA, int PCOD_VEND,
                                                        const QString &POBSSAI)
{
    // Too long a note is refused before anything is written, whereas the user name below is
    // silently cut to 30 characters.
    if (POBSSAI.size() > 80)
        throw Error(u"OBSSAI: o texto tem %1 caracteres; o campo aceita 80."_s.arg(POBSSAI.size()));
    db::Transaction tx(db);
    const int romId = app::ProximoCodigo(db, u"ROMID"_s, u"CR_ROMANEIO"_s);
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    const QDateTime data = PDATA;
    // The one date given fills DATA, DATHORSAI and DATHORCHG alike, and an empty note is stored as
    // NULL. SITUACAO starts at '1' and becomes '2' once an item is added.
    db.exec(u"INSERT INTO CR_ROMANEIO (COD_EMP, ROMID, DATA, SITUACAO, COD_VEND, DATHORSAI,"
            " DATHORCHG, USUARIO, OBSSAI) VALUES (?, ?, ?, '1', ?, ?, ?, ?, ?)"_s,
            {PCOD_EMP, romId, data, PCOD_VEND, data, data, user.nickname.left(30),
             POBSSAI.isEmpty() ? QVariant() : QVariant(POBSSAI)});
    tx.commit();
    SP_ERP_INT_ROMANEIO_Result result;
    result.PROMID = romId;
    return result;
}

// Adds one instalment to an existing route: locks it, refuses a repeat, then writes the item, its
// receipt and, if a payment form is given, a payment line. Checks that come after the first INSERT
// rely on the exception leaving before the commit.
void SP_ERP_INT_ROMANEIO_ITENS(db::Database &db, const SP_ERP_INT_ROMANEIO_ITENS_Args &args)
{
    db::Transaction tx(db);
    const int empresa = args.PCOD_EMP;
    const int romId = args.PROMID;
    const int filial = args.PCOD_FIL;
    const int pedido = args.PCOD_PED;
    const QString tipo = args.PTIPO_DOCTO.trimmed();
    const int parcela = args.PPARCELA;
    const QString nome = u"%1/%2/%3"_s.arg(pedido).arg(parcela).arg(tipo);
    // The open instalment, taken so that no settlement runs beside the import.
    QString parcelaSql = u"SELECT SERIE FROM CR_PARCELAS WHERE COD_EMP = ? AND COD_DIV = ?"
                         " AND TITULO = ? AND TIPO = ? AND PARCELA = ? AND DT_PAGTO IS NULL"_s;
    QVariantList parcelaChave{empresa, filial, pedido, tipo, parcela};
    // Without a series the search covers all of them, and the checks below demand exactly one
    // match.
    if (args.PSERIE) {
        parcelaSql += u" AND SERIE = ?"_s;
        parcelaChave << args.PSERIE->trimmed();
    }
    // The rows must be locked before the duplicate check and the inserts, or the instalment could
    // be settled in between.
    QSqlQuery q = db::lockRows(db, parcelaSql, parcelaChave);
    QStringList series;
    while (q.next())
        series << q.value(0).toString();
    if (series.isEmpty())
        throw Error(u"Parcela %1 da filial %2 não encontrada em aberto."_s.arg(nome).arg(filial));
    if (series.size() > 1)
        throw Error(u"Parcela %1 da filial %2 existe em mais de uma série."_s.arg(nome).arg(filial));
    // The same seven values, in the same order, serve the duplicate check and the INSERT, with the
    // series taken from the locked row.
    const QVariantList chave{empresa, romId, filial, pedido, tipo, series.first(), parcela};
    if (db.scalar(u"SELECT COUNT(*) FROM CR_ROMANEIO_ITENS WHERE COD_EMP = ? AND ROMID = ? AND"
                  " COD_FIL = ? AND COD_PED = ? AND TIPO_DOCTO = ? AND SERIE = ? AND PARCELA = ?"_s,
                  chave)
            .toInt() > 0)
        throw Error(u"Parcela %1 repetida no arquivo."_s.arg(nome));
    db.exec(u"INSERT INTO CR_ROMANEIO_ITENS (COD_EMP, ROMID, COD_FIL, COD_PED, TIPO_DOCTO, SERIE,"
            " PARCELA, TIPO) VALUES (?, ?, ?, ?, ?, ?, ?, '0')"_s,
            chave);
    // Every line of the route goes into one receipt batch.
    QVariant lote = db.scalar(u"SELECT MAX(LOTE) FROM CR_ROMANEIO_PARCELAS WHERE COD_EMP = ?"
                              " AND ROMID = ?"_s,
                              {empresa, romId});
    // MAX gives NULL for the route's first item, which draws a new batch number. If that is 57,
    // the second item finds 57 here and reuses it, so this must run before the receipt is
    // inserted.
    if (lote.isNull() || lote.toInt() == 0)
        lote = ProximoContadorReceber(db, empresa, ContadorReceber::LoteCob);
    if (args.PTIPO_LIQ.size() > 8)
        throw Error(u"TIPOLIQ: o texto tem %1 caracteres; o campo aceita 8."_s
                        .arg(args.PTIPO_LIQ.size()));
    // Absent interest or discount is stored as NULL, distinct from a given zero. The paid amount
    // is rounded the same way here and in the payment line, so the two agree.
    db.exec(u"INSERT INTO CR_ROMANEIO_PARCELAS (COD_EMP, COD_FIL, TITULO, TIPO, SERIE, PARCELA,"
            " ROMID, LOTE, JUROS, DESCONTO, VALOR_PAGO, DATA_PAGTO, TIPOLIQ) VALUES (?, ?, ?, ?,"
            " ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
            {empresa, filial, pedido, tipo, series.first(), parcela, romId, lote,
             args.PJUROS ? QVariant(*args.PJUROS) : QVariant(),
             args.PDESCONTO ? QVariant(*args.PDESCONTO) : QVariant(),
             ArredondaValor(args.PVALOR_PAGO, 2), args.PDATA_PAGTO,
             args.PTIPO_LIQ.isEmpty() ? QVariant() : QVariant(args.PTIPO_LIQ)});
    if (args.PCOD_FPG)
        gravaPagamentoDoRecibo(db, empresa, lote.toInt(), *args.PCOD_FPG,
                            ArredondaValor(args.PVALOR_PAGO, 2), args.PDATA_PAGTO);
    db.exec(u"UPDATE CR_ROMANEIO SET SITUACAO = '2' WHERE COD_EMP = ? AND ROMID = ?"_s,
            {empresa, romId});
    tx.commit();
}

QStringList SeparaCamposRecebimento(const QString &linha)
{
    QStringList campos;
    qsizetype pos = 0;
    pulaBrancos(linha, pos);
    while (pos < linha.size()) {
        QString campo;
        if (linha.at(pos) == u'"') {
            ++pos;
            // Reads up to the closing quote; if there is none, the rest of the line belongs to the
            // field.
            while (pos < linha.size()) {
                if (linha.at(pos) == u'"') {
                    // A doubled quote stands for one literal quote and does not end the field.
                    if (pos + 1 < linha.size() && linha.at(pos + 1) == u'"') {
                        campo += u'"';
                        pos += 2;
                        continue;
                    }
                    ++pos;
                    break;
                }
                campo += linha.at(pos++);
            }
        } else {
            while (pos < linha.size() && !separador(linha.at(pos)))
                campo += linha.at(pos++);
        }
        campos << campo;
        pulaBrancos(linha, pos);
        // At most one comma is consumed per field, so the next one in a run yields an empty field
        // on the next pass.
        if (pos < linha.size() && linha.at(pos) == u',') {
            ++pos;
            pulaBrancos(linha, pos);
            // A comma at the end leaves one empty field after it.
            if (pos == linha.size())
                campos << QString();
        }
    }
    return campos;
}

LinhaRecebimentoCobrador LeLinhaRecebimento(const QString &texto)
{
    const QStringList campos = SeparaCamposRecebimento(texto);
    // The highest index read below is 6, so seven fields are the minimum; further ones are
    // ignored. A blank line has 0 fields and is refused here too.
    if (campos.size() < 7)
        throw Error(u"a linha tem %1 campos, são esperados ao menos 7"_s.arg(campos.size()));
    LinhaRecebimentoCobrador l;
    const QString chave = campos.at(1);
    const qsizetype primeira = chave.indexOf(u'/');
    // A missing first slash also makes this -1, so the single test below covers both. For
    // "123/2/DP" the slashes are at 3 and 5, giving order 123, instalment 2 and type DP.
    const qsizetype segunda = primeira < 0 ? -1 : chave.indexOf(u'/', primeira + 1);
    if (segunda < 0)
        throw Error(u"Documento inválido: \"%1\""_s.arg(chave));
    l.pedido = inteiro(chave.left(primeira), "Pedido");
    l.parcela = inteiro(chave.mid(primeira + 1, segunda - primeira - 1), "Parcela");
    l.tipoDocto = chave.mid(chave.lastIndexOf(u'/') + 1).trimmed();
    if (l.tipoDocto.isEmpty() || l.tipoDocto.size() > 4)
        throw Error(u"Tipo de documento inválido: \"%1\""_s.arg(chave));
    l.valorTitulo = valor(campos.at(4), "Valor do título");
    const QString data = campos.at(5).trimmed();
    static const QRegularExpression seisDigitos(u"^\\d{6}$"_s);
    // Day, month, two-digit year: "310124" is 31 January 2024. Other shapes leave the date unset
    // and 310224 makes an invalid one, so one isValid test catches both.
    if (seisDigitos.match(data).hasMatch())
        l.dataPagto = QDate(2000 + data.mid(4, 2).toInt(), data.mid(2, 2).toInt(),
                            data.left(2).toInt());
    if (!l.dataPagto.isValid())
        throw Error(u"Data de pagamento inválida: \"%1\""_s.arg(campos.at(5)));
    l.valorPago = valor(campos.at(6), "Valor pago");
    return l;
}

std::optional<int> ImportaRecebimentosCobrador(db::Database &db, const ImportacaoRecebimentos &i,
                                               const std::function<void(int)> &progresso)
{
    // Opened before the transaction starts, so an unreadable file fails without touching the
    // database.
    QFile arquivo(i.arquivo);
    if (!arquivo.open(QIODevice::ReadOnly | QIODevice::Text))
        throw Error(u"Não foi possível abrir o arquivo %1: %2"_s.arg(i.arquivo,
                                                                   arquivo.errorString()));
    db::Transaction tx(db);
    // The right is checked before the route header is inserted.
    app::exigeDireito(db, i.empresa, i.usuario, SistemaCobranca(), kMenuRomaneioCobranca,
                      kItemIntegracaoRecebimentos, app::Direito::Incluir);
    // This call and the item calls open their own transactions inside the outer one. A file with
    // no lines still leaves a committed header.
    const int romId =
        SP_ERP_INT_ROMANEIO(db, i.empresa, db::DataHoraServidor(db), i.vendedor).PROMID;
    if (progresso)
        progresso(0);
    QTextStream leitura(&arquivo);
    // Latin-1 maps each byte to one character, so accented text cannot cause a decoding error.
    leitura.setEncoding(QStringConverter::Latin1);
    int numero = 0;
    while (!leitura.atEnd()) {
        const QString texto = leitura.readLine();
        ++numero;
        // Parsing and database rules both report through Error, so one handler adds the line
        // number, counted from 1, and rethrows to abandon the import. Other exception types pass
        // through without it.
        try {
            const LinhaRecebimentoCobrador l = LeLinhaRecebimento(texto);
            SP_ERP_INT_ROMANEIO_ITENS_Args itens;
            itens.PCOD_EMP = i.empresa;
            itens.PROMID = romId;
            itens.PCOD_FIL = i.filial;
            itens.PCOD_PED = l.pedido;
            itens.PTIPO_DOCTO = l.tipoDocto;
            itens.PPARCELA = l.parcela;
            itens.PJUROS = std::nullopt;
            itens.PDESCONTO = std::nullopt;
            itens.PVALOR_PAGO = l.valorPago;
            itens.PDATA_PAGTO = l.dataPagto;
            itens.PVR_TITULO = l.valorTitulo;
            SP_ERP_INT_ROMANEIO_ITENS(db, itens);
        } catch (const Error &e) {
            throw Error(u"Linha %1: %2"_s.arg(numero).arg(e.message()));
        }
        if (progresso)
            progresso(numero);
    }
    tx.commit();
    return romId;
}

} // namespace tarvo::receivables
