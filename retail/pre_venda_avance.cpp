/*
 * Selects a company's orders by number range, period or both and writes a register text file for
 * those that pass the checks. ExportaPreVendaAvance drives the run: one query lists the orders,
 * recusaPedido filters them, a second query reads the items of those left, and ConteudoDavAvance
 * turns these into the bytes to write. ValidaPreVendaAvance stands apart: the export does not call
 * it, so a caller has to run it first. A refused order only adds a log line and the loop goes on,
 * while an exception ends the whole run and is reported in `erro`.
 */
#include "retail/pre_venda_avance.h"

#include "framework/core/cp1252.h"
#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/records/delimited_record.h"

#include <QDir>
#include <QSqlQuery>

namespace tarvo::retail {

using namespace Qt::StringLiterals;

namespace {

// A missing value becomes a null that still carries its type, so the bound parameter is typed even
// when empty.
QVariant ou(const std::optional<int> &v)
{
    return v ? QVariant(*v) : QVariant(QMetaType(QMetaType::Int));
}
// The date is bound as midnight of that day, which is what makes the period's comparisons in the
// order query work on whole days.
QVariant ou(const std::optional<QDate> &v)
{
    return v ? QVariant(QDateTime(*v, QTime(0, 0))) : QVariant(QMetaType(QMetaType::QDateTime));
}

// Thousandths without separators, zeros in front up to `largura`; a value of more digits, or a
// negative one, is refused naming the line: a number cut would be another number.
QString milesimos(double valor, int largura, const QString &linha)
{
    // The value is fixed at three decimals and loses its point: 12.5 becomes "12.500", then
    // "12500", and with a width of 9 "000012500".
    const QString digitos =
        QString::number(ArredondaValor(valor, 3), 'f', 3).remove(u'.');
    // The sign needs its own test, because -1 gives "-1000", which would fit and be padded to
    // "0000-1000". The length is taken after rounding, so with a width of 9 the largest value
    // accepted is 999999.999.
    if (valor < 0 || digitos.size() > largura)
        throw Error(u"O valor %1 não cabe na linha %2 do arquivo DAV."_s.arg(valor).arg(linha));
    return digitos.rightJustified(largura, u'0');
}

QString linhaDav(const char *grupo, int indice, const QString &valor)
{
    // Gives, for group "229" and index 1, "229-001 = " and the value. The padding only adds zeros
    // and never cuts the index.
    return QString::fromLatin1(grupo) + u"-"_s + QString::number(indice).rightJustified(3, u'0') +
           u" = "_s + valor;
}

// The order's refusal for the log, in the window's order; empty when it is exported.
QString recusaPedido(const db::RowSet &p, qsizetype i)
{
    const QString numero = p.value(i, u"COD_PED"_s).toString();
    // Only the first reason found is reported, so an open order that also has an invoice is logged
    // for its status alone.
    if (p.value(i, u"SITUACAO"_s).toString() != u"F"_s)
        return u"Pedido "_s + numero + u" não finalizado. Status Atual: "_s +
               p.value(i, u"SITUACAO_DESC"_s).toString().trimmed() + u"."_s;
    if (!p.value(i, u"NUMVENPDV"_s).toString().trimmed().isEmpty())
        return u"Pedido "_s + numero + u" gerado por Captura PDV. Nº Venda PDV: "_s +
               p.value(i, u"NUMVENPDV"_s).toString().trimmed() + u"."_s;
    if (p.value(i, u"NF"_s).toInt() != 0)
        return u"Pedido "_s + numero + u" possui NF vinculada. Nº Nota Fiscal: "_s +
               p.value(i, u"NF"_s).toString() + u"."_s;
    return {};
}

} // namespace

db::RowSet SP_ERP_CONSPED_PREVENDA_AVANCE(db::Database &db,
                                          const SP_ERP_CONSPED_PREVENDA_AVANCE_Args &a)
{
    // MAX leaves one invoice number when several are linked to the order, and COALESCE turns none
    // into the 0 that recusaPedido tests. The LEFT JOIN keeps orders whose customer has no record.
    QString sql =
        u"SELECT P.COD_EMP, P.COD_PED, P.COD_VEND, P.COD_CLI, P.SITUACAO, "
        "COALESCE((SELECT MAX(L.NF) FROM NF_PEDIDO N JOIN NF_LANC L ON L.COD_EMP = N.COD_EMP AND "
        "L.COD_DIV = N.COD_DIV AND L.COD_LANC = N.COD_LANC WHERE N.COD_EMP = P.COD_EMP AND "
        "N.COD_PED = P.COD_PED), 0) AS NF, "
        "CASE P.SITUACAO WHEN 'A' THEN 'ABERTO' WHEN 'S' THEN 'SEPARAÇÃO' WHEN 'P' THEN 'EM "
        "PROCESSO' WHEN 'F' THEN 'FINALIZADO' WHEN 'C' THEN 'CANCELADO' ELSE P.SITUACAO END AS "
        "SITUACAO_DESC, '' AS NF_DESC, P.NUMVENPDV, C.CNPJ AS CNPJ_CPF, C.RAZAO_SOCIAL AS "
        "CLI_NOME, C.ENDERECO AS CLI_ENDERECO FROM PV_PEDIDO P LEFT JOIN TCLIENTES C ON "
        "C.COD_EMP = P.COD_EMP AND C.COD_CLI = P.COD_CLI WHERE P.COD_EMP = ?"_s;
    QVariantList params{a.PCOD_EMP};
    // With both searches on, an order must satisfy both. The parameters are appended in the same
    // order as their placeholders, so a new condition has to add its text and its values together.
    // A bound left empty is sent as null, and since no comparison with null is true, the query
    // then finds nothing.
    if (a.PPESQ_PED == u"S"_s) {
        sql += u" AND P.COD_PED >= ? AND P.COD_PED <= ?"_s;
        params << ou(a.PPED_INI) << ou(a.PPED_FIM);
    }
    if (a.PPESQ_DT == u"S"_s) {
        // The end is exclusive and one day later, so orders at any hour of the last day count: a
        // period ending on the 10th becomes DATA < the 11th at 00:00.
        sql += u" AND P.DATA >= ? AND P.DATA < ?"_s;
        params << ou(a.PDT_INI) << ou(a.PDT_FIM ? std::optional<QDate>(a.PDT_FIM->addDays(1))
                                                 : std::nullopt);
    }
    QSqlQuery q = db.exec(sql + u" ORDER BY P.COD_PED"_s, params);
    return db::RowSet::fromQuery(q);
}

db::RowSet SP_ERP_CONSPEDITEM_PREVENDA_AVANCE(db::Database &db, int PCOD_EMP, int PCOD_PED)
{
    QSqlQuery q = db.exec(u"SELECT P.COD_VEND, P.COD_CLI, P.COD_PED, I.COD_PROD, I.QTD, "
                          "I.VR_UNIT FROM PV_PED_ITEM I JOIN PV_PEDIDO P ON P.COD_EMP = I.COD_EMP "
                          "AND P.COD_PED = I.COD_PED WHERE I.COD_EMP = ? AND I.COD_PED = ? AND "
                          "COALESCE(I.CANCELADO, 'N') <> 'S' ORDER BY I.ITEM"_s,
                          {PCOD_EMP, PCOD_PED});
    db::RowSet itens = db::RowSet::fromQuery(q, 2);
    // The two computed columns are named here and filled in the same order for each row below.
    // VR_BRUTO multiplies positions 4 and 5 of the SELECT, QTD and VR_UNIT: 2.5 x 3.98 gives 9.95.
    // QTD_PROD_VENDIDOS is the number of item rows, not the sum of quantities: two items of 10 and
    // 5 units give 2, repeated on both rows.
    itens.columns << u"VR_BRUTO"_s << u"QTD_PROD_VENDIDOS"_s;
    for (QVariantList &linha : itens.rows)
        linha << ArredondaValor(linha[4].toDouble() * linha[5].toDouble(), 2)
              << int(itens.rows.size());
    return itens;
}

QString ValidaPreVendaAvance(const FiltroPreVendaAvance &f)
{
    // Returns the first failure only. Fields of a search that is switched off are not looked at,
    // and equal ends are accepted, giving a single order or a single day.
    if (!f.porIntervalo && !f.porPeriodo)
        return u"Escolha ao menos um tipo de pesquisa. Por Intervalo\nde Pedidos ou Período."_s;
    if (f.porIntervalo && (f.pedidoInicial <= 0 || f.pedidoFinal <= 0 ||
                           f.pedidoFinal < f.pedidoInicial))
        return u"Intervalo de pedidos inválido!"_s;
    if (f.porPeriodo && (!f.dataInicial.isValid() || !f.dataFinal.isValid()))
        return u"Informe o período!"_s;
    if (f.porPeriodo && f.dataFinal < f.dataInicial)
        return u"A data inicial não pode ser maior que a data final!"_s;
    // Must come before the existence test: QDir takes an empty path as the current directory,
    // which would pass.
    if (f.pasta.trimmed().isEmpty())
        return u"Informe o diretório de criação do(s) arquivo(s)!"_s;
    if (!QDir(f.pasta.trimmed()).exists())
        return u"Informe um diretório válido para criação do(s) arquivo(s)!"_s;
    return {};
}

QByteArray ConteudoDavAvance(int pedido, const db::RowSet &itens, const FiltroPreVendaAvance &f)
{
    // Needs at least one item row, since the seller and the item count are read from row 0; the
    // export skips orders without items before calling. Throws when milesimos refuses a value.
    QStringList linhas{u"000-000 = PRV"_s, u"001-000 = "_s + QString::number(pedido)};
    if (f.mensagemOperador)
        linhas << u"030-000 = \"Ref pedido "_s + QString::number(pedido).rightJustified(6, u'0') +
                      u"\""_s;
    if (f.idVendedor)
        linhas << u"227-001 = "_s + itens.value(0, u"COD_VEND"_s).toString();
    linhas << u"228-000 = "_s + itens.value(0, u"QTD_PROD_VENDIDOS"_s).toString();
    // The file is grouped by field, not by item: all codes, then all quantities, unit prices and
    // gross values. The index i + 1 ties them together, so the four loops must walk the rows in
    // the same order.
    for (qsizetype i = 0; i < itens.size(); ++i)
        linhas << linhaDav("229", int(i + 1), itens.value(i, u"COD_PROD"_s).toString().trimmed());
    for (qsizetype i = 0; i < itens.size(); ++i)
        linhas << linhaDav("233", int(i + 1),
                           milesimos(itens.value(i, u"QTD"_s).toDouble(), 9, u"233"_s));
    for (qsizetype i = 0; i < itens.size(); ++i)
        linhas << linhaDav("234", int(i + 1),
                           milesimos(itens.value(i, u"VR_UNIT"_s).toDouble(), 12, u"234"_s));
    for (qsizetype i = 0; i < itens.size(); ++i)
        linhas << linhaDav("249", int(i + 1),
                           milesimos(itens.value(i, u"VR_BRUTO"_s).toDouble(), 12, u"249"_s));
    linhas << u"999-999 = 0"_s;
    QByteArray conteudo;
    // Each line ends in CR LF, the last one included.
    for (const QString &l : linhas)
        conteudo += toCp1252(l) + "\r\n";
    return conteudo;
}

ResultadoPreVendaAvance ExportaPreVendaAvance(db::Database &db, int empresa,
                                              const FiltroPreVendaAvance &f)
{
    using Cor = LinhaLogPreVenda::Cor;
    ResultadoPreVendaAvance r;
    try {
        // Bounds are passed only for the searches switched on; the flags decide whether the query
        // uses them.
        const db::RowSet pedidos = SP_ERP_CONSPED_PREVENDA_AVANCE(
            db, {.PCOD_EMP = empresa,
                 .PPESQ_PED = f.porIntervalo ? u"S"_s : u"N"_s,
                 .PPED_INI = f.porIntervalo ? std::optional<int>(f.pedidoInicial) : std::nullopt,
                 .PPED_FIM = f.porIntervalo ? std::optional<int>(f.pedidoFinal) : std::nullopt,
                 .PPESQ_DT = f.porPeriodo ? u"S"_s : u"N"_s,
                 .PDT_INI = f.porPeriodo ? std::optional<QDate>(f.dataInicial) : std::nullopt,
                 .PDT_FIM = f.porPeriodo ? std::optional<QDate>(f.dataFinal) : std::nullopt});
        for (qsizetype i = 0; i < pedidos.size(); ++i) {
            const int numero = pedidos.value(i, u"COD_PED"_s).toInt();
            const QString recusa = recusaPedido(pedidos, i);
            if (!recusa.isEmpty()) {
                r.log.append({Cor::Vermelho, recusa});
                continue;
            }
            const db::RowSet itens = SP_ERP_CONSPEDITEM_PREVENDA_AVANCE(
                db, pedidos.value(i, u"COD_EMP"_s).toInt(), numero);
            // Reached also by an order whose items were all cancelled, as the item query leaves
            // those out.
            if (itens.isEmpty()) {
                r.log.append({Cor::Vermelho, u"Pedido não encontrado ou sem itens! Pedido nº: "_s +
                                                 QString::number(numero) + u"."_s});
                continue;
            }
            // Order 7 becomes DAV000007.dat; a number of more than six digits is kept whole.
            const QString caminho = QDir(f.pasta.trimmed())
                                        .filePath(u"DAV"_s +
                                                  QString::number(numero).rightJustified(6, u'0') +
                                                  u".dat"_s);
            // The content is complete before the writing starts, so an order with a refused value
            // does not touch its file.
            records::gravaArquivoCompleto(caminho, ConteudoDavAvance(numero, itens, f));
            r.arquivos << caminho;
            r.log.append({Cor::Azul, u"Arquivo do pedido "_s + QString::number(numero) +
                                         u" gerado com sucesso."_s});
        }
    } catch (const std::exception &e) {
        // The orders after the failing one are not tried, and neither that order nor the end of
        // the run gets a log line. The log and file list gathered so far are still returned.
        r.erro = u"Erro ao processar arquivos. Tente novamente!\nMsg. Orig.: "_s + errorMessage(e);
        return r;
    }
    // Added even when the search finds no orders, so the log is not empty after a run without
    // errors.
    r.log.append({Cor::Preto, u"Fim da criação do(s) arquivo(s) do(s) pedido(s)"_s});
    return r;
}

} // namespace tarvo::retail
