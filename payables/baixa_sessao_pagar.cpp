/*
 * Holds a settlement in the making in two work tables, the instalments to pay and the means of
 * payment, until it is written. When the session adds or removes a row in either table, Rateia
 * runs again and turns the gap between the two totals into interest or discount. Verifica then
 * answers whether the settlement may go on, and Grava hands both tables to GravaBaixaPagar and
 * empties the session. An instalment already paid takes the other path: its batch number is noted
 * and ExibeBaixa loads the stored rows without sharing anything again. The cash link and the batch
 * shown are cleared together with the tables.
 */
#include "payables/baixa_sessao_pagar.h"

#include "framework/app/release_password_check.h"
#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/index_lead.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "payables/tdm_pagar.h"
#include "treasury/tdm_caixa_e_bancos.h"

#include <QSqlQuery>

#include <cstdlib>

namespace tarvo::payables {

using namespace Qt::StringLiterals;

namespace {

// The supplier F of row `alias` by its code's index, the company an expression on both sides
// (columnLeadingNoIndex): never analysed, the register's indexes led by the company tie with its
// key and the cities' (a level shallower) was read whole for each instalment; with the row's
// side plain the bound company reached the register as a filter of its own, which analysed is
// costed at a row in 200.
QString credorFornecedor(const db::Database &db, const QString &alias)
{
    // A bare join condition without bind markers, so splicing it into a statement leaves the order
    // of the positional parameters alone. With alias T it ends in "F.COD_FORN = T.COD_FORN"; it
    // has no blank at either end, so the text around it must bring its own.
    return db::columnLeadingNoIndex(db, u"F.COD_EMP"_s) + u" = "_s +
           db::columnLeadingNoIndex(db, alias + u".COD_EMP"_s) + u" AND F.COD_FORN = "_s + alias +
           u".COD_FORN"_s;
}

db::Field &campo(db::Dataset &d, const char *nome)
{
    return d.FieldByName(QString::fromLatin1(nome));
}

// Amounts are added and compared as whole cents. As doubles 0.10 + 0.20 is not exactly 0.30, while
// 10 + 20 is 30, so two totals that agree on paper cannot be refused over a binary fraction.
std::int64_t centavosDe(db::Dataset &d, const char *nome)
{
    return EmCentavos(campo(d, nome).AsFloat());
}

// The way back from centavosDe, for values that go into a field or a result: 350 becomes 3.50.
double reais(std::int64_t centavos)
{
    return ArredondaValor(double(centavos) / 100.0, 2);
}

QString texto(double valor)
{
    return formatFloat(valor, 2);
}

} // namespace

SessaoBaixaPagar::SessaoBaixaPagar(db::Database &db, Tdm_pagar &dm, UsuarioBaixaPagar usuario,
                                   int user)
    : db_(db), dm_(dm), usuario_(std::move(usuario)), user_(user)
{
}

// The creditor is not part of the search, so two suppliers with the same title number, type and
// instalment both come back and the caller has to choose. FLAG decides which register the name is
// joined from, since COD_FORN holds a supplier code or an expense account code. The list returned
// is never empty: finding nothing raises an error.
QList<ParcelaLocalizadaCP> SessaoBaixaPagar::LocalizaParcela(int titulo, const QString &tipo,
                                                             int parcela,
                                                             const QString &flag) const
{
    QSqlQuery q = db_.exec(
        u"SELECT T.COD_DIV, T.TITULO, T.TIPO_TITULO, T.COD_FORN, F.FANTASIA, D.DESCRICAO,"
        " P.PARCELA, T.DT_EMISSAO, P.DT_VENCTO, T.FLAG, P.VR_PARCELA, P.DT_PAGTO, T.OPERACAO"
        " FROM CP_TITULOS T JOIN CP_PARCELAS P ON P.COD_EMPR = T.COD_EMP AND"
        " P.COD_FORN = T.COD_FORN AND P.COD_TITULO = T.TITULO AND P.TIPO = T.TIPO_TITULO"
        " LEFT JOIN TFORNECEDOR F ON T.FLAG = 'F' AND "_s +
            credorFornecedor(db_, u"T"_s) +
            u" LEFT JOIN CP_CONTASDESP D ON T.FLAG = 'D' AND"
            " D.COD_EMP = T.COD_EMP AND D.COD_CONTA = T.COD_FORN"
            " WHERE T.COD_EMP = ? AND T.TITULO = ? AND T.TIPO_TITULO = ? AND P.PARCELA = ? AND"
            " T.FLAG = ? ORDER BY T.COD_DIV, T.COD_FORN"_s,
        {usuario_.company, titulo, tipo.trimmed(), parcela, flag.trimmed()});
    QList<ParcelaLocalizadaCP> out;
    while (q.next()) {
        ParcelaLocalizadaCP p;
        p.codFil = q.value(0).toInt();
        p.titulo = q.value(1).toInt();
        p.tipo = q.value(2).toString().trimmed();
        p.codForn = q.value(3).toInt();
        p.flag = q.value(9).toString().trimmed();
        p.nome = (p.flag == u"D"_s ? q.value(5) : q.value(4)).toString().trimmed();
        p.parcela = q.value(6).toInt();
        p.dtEmissao = db::toDate(q.value(7));
        p.dtVencto = db::toDate(q.value(8));
        p.valor = q.value(10).toDouble();
        // Paid means that a payment date is present, whatever the amounts; GravaBaixaPagar goes by
        // the same sign.
        p.paga = !q.value(11).isNull();
        p.previsao = q.value(12).toString().trimmed() == u"P"_s;
        out << p;
    }
    if (out.isEmpty())
        throw Error(u"Titulo não encontrado"_s);
    return out;
}

// Adds one located instalment as a total settlement, or tells the caller what to do instead.
// Nothing is appended when the result is MostraBaixa, PerguntaPrevisao or NaoIncluida. For
// PerguntaPrevisao the caller asks the user and calls again with the answer in efetivarPrevisao.
SessaoBaixaPagar::Inclusao SessaoBaixaPagar::IncluiParcela(const ParcelaLocalizadaCP &p,
                                                           std::optional<bool> efetivarPrevisao)
{
    db::Dataset &t = dm_.cds_TabTemp;
    t.CheckBrowseMode();
    // The key compared includes the creditor and its kind, because title, type and instalment
    // number alone may belong to several creditors. The comparison comes before the paid and
    // forecast branches, so a repeated row is refused before anything is written.
    for (t.First(); !t.Eof(); t.Next())
        if (campo(t, "Titulo").AsInteger() == p.titulo &&
            campo(t, "Tipo").AsString().trimmed() == p.tipo &&
            campo(t, "Parcela").AsInteger() == p.parcela &&
            campo(t, "Cod_Forn").AsInteger() == p.codForn &&
            campo(t, "FornDesp").AsString().trimmed() == p.flag)
            throw Error(u"Não é permitido duplicar o pedido a ser baixado"_s);
    if (p.paga) {
        // A paid instalment can only be looked at, and showing its batch replaces the contents of
        // the work tables. It is therefore accepted only while no instalment has been entered;
        // otherwise the rows already gathered would be lost.
        if (t.RecordCount() > 0)
            throw Error(u"Titulo já baixado"_s);
        // The highest batch number is taken when the instalment appears in several batches. It is
        // only noted here; loading it is left to ExibeBaixa.
        loteBaixa_ = db_.scalar(u"SELECT MAX(LOTE) FROM CP_RECEBIMENTO_PARCELAS WHERE"
                                " COD_EMP = ? AND TITULO = ? AND TIPO = ? AND PARCELA = ? AND"
                                " COD_FORN = ?"_s,
                                {usuario_.company, p.titulo, p.tipo, p.parcela, p.codForn})
                         .toInt();
        return Inclusao::MostraBaixa;
    }
    if (p.previsao) {
        // An absent answer and a "no" are different cases: without an answer the question is
        // handed back, with "no" the instalment is left out and stays a forecast.
        if (!efetivarPrevisao)
            return Inclusao::PerguntaPrevisao;
        if (!*efetivarPrevisao)
            return Inclusao::NaoIncluida;
        // Actual at once, whether or not this settlement is then saved.
        db_.write(u"UPDATE CP_TITULOS SET OPERACAO = 'E' WHERE COD_EMP = ? AND COD_FORN = ? AND"
                  " TITULO = ? AND TIPO_TITULO = ? AND FLAG = ?"_s,
                  {usuario_.company, p.codForn, p.titulo, p.tipo, p.flag});
    }
    t.Append();
    campo(t, "Seq").SetValue(t.RecordCount() + 1);
    campo(t, "Cod_Emp").SetValue(usuario_.company);
    campo(t, "Cod_Fil").SetValue(p.codFil);
    campo(t, "Titulo").SetValue(p.titulo);
    campo(t, "Tipo").SetValue(p.tipo);
    campo(t, "Parcela").SetValue(p.parcela);
    campo(t, "Cod_Forn").SetValue(p.codForn);
    campo(t, "FornDesp").SetValue(p.flag);
    campo(t, "Descricao").SetValue(p.nome);
    campo(t, "Nome_Fantasia").SetValue(p.nome.left(40));
    campo(t, "DataVenc").SetValue(p.dtVencto.startOfDay());
    // The payment date starts as the server's date, not the workstation's. Rateia may replace it
    // when a payment line carries a later one.
    campo(t, "DataPagto").SetValue(db::DataServidor(db_));
    campo(t, "ValorDocto").SetValue(p.valor);
    campo(t, "Juros").SetValue(0.0);
    campo(t, "Desconto").SetValue(0.0);
    // Every instalment enters as a total settlement, the kind that ValidaBaixaPagar does not
    // check.
    campo(t, "TIPOLIQ").SetValue(QString::fromUtf16(kLiqTotal));
    t.Post();
    Rateia();
    return Inclusao::Incluida;
}

// Unlike LocalizaParcela, finding nothing is no error here: the list is simply empty. Only titles
// in situation 'A' and instalments without a payment date qualify, ordered by due date.
QList<ParcelaLocalizadaCP> SessaoBaixaPagar::ParcelasAbertasCredor(int codForn,
                                                                   const QString &flag) const
{
    QSqlQuery q = db_.exec(
        u"SELECT T.COD_DIV, T.TITULO, T.TIPO_TITULO, P.PARCELA, T.DT_EMISSAO, P.DT_VENCTO,"
        " P.VR_PARCELA, T.OPERACAO, F.FANTASIA, D.DESCRICAO FROM CP_PARCELAS P JOIN CP_TITULOS T"
        " ON T.COD_EMP = P.COD_EMPR AND T.COD_FORN = P.COD_FORN AND T.TITULO = P.COD_TITULO AND"
        " T.TIPO_TITULO = P.TIPO LEFT JOIN TFORNECEDOR F ON T.FLAG = 'F' AND "_s +
            credorFornecedor(db_, u"T"_s) +
            u" LEFT JOIN CP_CONTASDESP D ON"
            " T.FLAG = 'D' AND D.COD_EMP = T.COD_EMP AND D.COD_CONTA = T.COD_FORN"
            " WHERE P.COD_EMPR = ? AND P.COD_FORN = ? AND T.FLAG = ? AND T.SITUACAO = 'A' AND"
            " P.DT_PAGTO IS NULL ORDER BY P.DT_VENCTO, T.TITULO, P.PARCELA"_s,
        {usuario_.company, codForn, flag.trimmed()});
    QList<ParcelaLocalizadaCP> out;
    while (q.next()) {
        ParcelaLocalizadaCP p;
        p.codFil = q.value(0).toInt();
        p.titulo = q.value(1).toInt();
        p.tipo = q.value(2).toString().trimmed();
        p.parcela = q.value(3).toInt();
        p.dtEmissao = db::toDate(q.value(4));
        p.dtVencto = db::toDate(q.value(5));
        p.valor = q.value(6).toDouble();
        p.previsao = q.value(7).toString().trimmed() == u"P"_s;
        // Creditor and kind are not among the selected columns. They are the search arguments, so
        // they are the same for each row and are copied from there.
        p.codForn = codForn;
        p.flag = flag.trimmed();
        p.nome = (p.flag == u"D"_s ? q.value(9) : q.value(8)).toString().trimmed();
        out << p;
    }
    return out;
}

// Starts the instalment table afresh but keeps the payment lines, which are then shared among the
// new rows. The shown-batch state is reset first, since the table no longer holds that batch.
void SessaoBaixaPagar::SubstituiParcelas(const QList<ParcelaLocalizadaCP> &parcelas)
{
    dm_.cds_TabTemp.EmptyDataSet();
    exibindo_ = false;
    loteBaixa_ = 0;
    // Passing true answers the forecast question in advance: each forecast in the list becomes
    // actual in the database at once, without asking.
    for (const ParcelaLocalizadaCP &p : parcelas)
        IncluiParcela(p, true);
    Rateia();
}

// linha counts from 0, as in a grid, while SetRecNo counts from 1. A line outside the table is
// ignored without an error.
void SessaoBaixaPagar::RemoveParcela(int linha)
{
    db::Dataset &t = dm_.cds_TabTemp;
    t.CheckBrowseMode();
    if (linha < 0 || linha >= t.RecordCount())
        return;
    t.SetRecNo(linha + 1);
    t.Delete();
    // The remaining rows share the payments again, so the batch adds up to its lines.
    Rateia();
}

// Checks the line against the registers before touching the work table, so a refused payment
// leaves table and sharing as they were. A cheque is looked at here to warn the clerk early;
// nothing reserves it, and GravaBaixaPagar still refuses it if someone else has used it by the
// time of writing.
void SessaoBaixaPagar::IncluiPagamento(const PagamentoBaixaPagar &pg)
{
    const QVariant forma = db_.scalar(u"SELECT DESCRICAO FROM PV_FPG WHERE COD_EMP = ? AND"
                                      " COD_FPG = ?"_s,
                                      {usuario_.company, pg.codFpg});
    if (forma.isNull())
        throw Error(u"Forma de pagamento %1 não cadastrada."_s.arg(pg.codFpg));
    if (!pg.dtPagto.isValid())
        throw Error(u"Informe a data de Pagamento"_s);
    if (pg.chequeId > 0) {
        QSqlQuery q = db_.exec(u"SELECT STATUS FROM TS_CHEQUE WHERE COD_EMP = ? AND"
                               " CHEQUE_ID = ?"_s,
                               {usuario_.company, pg.chequeId});
        if (!q.next())
            throw Error(u"Cheque não encontrado"_s);
        const QString status = q.value(0).toString().trimmed();
        if (status == u"1"_s)
            throw Error(u"Cheque já utilizado"_s);
        if (status == u"2"_s)
            throw Error(u"Cheque devolvido"_s);
    }
    db::Dataset &p = dm_.cds_Exibir_Rec_Parc;
    p.CheckBrowseMode();
    p.Append();
    campo(p, "Descricao").SetValue(forma.toString().trimmed().left(30));
    campo(p, "Cod_Fpg").SetValue(pg.codFpg);
    campo(p, "Valor_Pago").SetValue(ArredondaValor(pg.valorPago, 2));
    campo(p, "Dt_Pagto").SetValue(pg.dtPagto.startOfDay());
    // A line without a movement date takes its payment date, so Dt_Movto is always filled.
    campo(p, "Dt_Movto").SetValue((pg.dtMovto.isValid() ? pg.dtMovto : pg.dtPagto).startOfDay());
    campo(p, "Usuario").SetValue(usuario_.apelido.left(30));
    campo(p, "CMC7").SetValue(pg.cmc7.trimmed());
    campo(p, "Cheque_Id").SetValue(pg.chequeId);
    p.Post();
    Rateia();
}

// Adding a line does not change the cheque's stored status, so the status check in IncluiPagamento
// would let the same cheque through a second time. The repeat is therefore looked for among the
// lines already entered.
void SessaoBaixaPagar::IncluiPagamentoCheque(const treasury::LinhaPagamentoCheque &linha)
{
    db::Dataset &p = dm_.cds_Exibir_Rec_Parc;
    p.CheckBrowseMode();
    for (p.First(); !p.Eof(); p.Next())
        if (campo(p, "Cheque_Id").AsInteger() == linha.chequeId)
            throw Error(u"Cheque já incluso na forma de pagamento"_s);
    IncluiPagamento({.codFpg = linha.codFpg,
                     .valorPago = linha.valorPago,
                     .dtPagto = linha.dtPagto,
                     .dtMovto = linha.dtPagto,
                     .cmc7 = linha.cmc7,
                     .chequeId = linha.chequeId});
}

// Three outcomes: nullopt for a code the company has no cheque for, an error for a cheque that is
// used or returned, otherwise its id, value and date. Nothing is added to the payments; the caller
// decides what to do with the cheque.
std::optional<ChequeCMC7Pagar> SessaoBaixaPagar::ConsultaChequeCMC7(const QString &cmc7) const
{
    QSqlQuery q = db_.exec(u"SELECT CHEQUE_ID, STATUS, VALOR_CHEQ, DATA_PAGTO FROM TS_CHEQUE WHERE"
                           " COD_EMP = ? AND CMC7 = ?"_s,
                           {usuario_.company, cmc7.trimmed()});
    if (!q.next())
        return std::nullopt;
    const QString status = q.value(1).toString().trimmed();
    if (status == u"1"_s)
        throw Error(u"Cheque já utilizado"_s);
    if (status == u"2"_s)
        throw Error(u"Cheque devolvido"_s);
    return ChequeCMC7Pagar{.chequeId = q.value(0).toInt(),
                           .valor = q.value(2).toDouble(),
                           .dataPagto = q.value(3).toDate()};
}

// Takes the 0-based line like RemoveParcela. Once the last payment is gone, Rateia sets interest
// and discount back to zero.
void SessaoBaixaPagar::RemovePagamento(int linha)
{
    db::Dataset &p = dm_.cds_Exibir_Rec_Parc;
    p.CheckBrowseMode();
    if (linha < 0 || linha >= p.RecordCount())
        return;
    p.SetRecNo(linha + 1);
    p.Delete();
    Rateia();
}

// Shares the difference between payments and documents over the instalments. One document of
// 100.00 paid with 103.50 gives 10350 − 10000 = 350 cents, so 3.50 of interest; paid with 98.00 it
// gives −200, so 2.00 of discount. Interest and discount are overwritten on each row, so values
// entered by hand do not outlive the next call.
void SessaoBaixaPagar::Rateia()
{
    db::Dataset &t = dm_.cds_TabTemp;
    db::Dataset &p = dm_.cds_Exibir_Rec_Parc;
    t.CheckBrowseMode();
    p.CheckBrowseMode();
    std::int64_t documentos = 0;
    QDate ultimaData;
    for (t.First(); !t.Eof(); t.Next()) {
        // The remainder is not being paid now, so it comes off the document. For 100.00 with 40.00
        // left over, a payment of 60.00 gives no difference; without the subtraction the 40.00
        // would turn up as a discount.
        documentos += centavosDe(t, "ValorDocto") - centavosDe(t, "VR_SALDO");
        ultimaData = campo(t, "DataPagto").AsDate();
    }
    std::int64_t pago = 0;
    QDate novaData;
    for (p.First(); !p.Eof(); p.Next()) {
        pago += centavosDe(p, "Valor_Pago");
        const QDate d = campo(p, "Dt_Pagto").AsDate();
        // A payment date counts only when it is later than the date read from the last instalment
        // row. When one is found it goes onto all the rows; otherwise they keep their own dates.
        if (d.isValid() && (!ultimaData.isValid() || d > ultimaData))
            novaData = d;
    }
    const int n = t.RecordCount();
    // Without instalments there is nothing to share over, and the division by n below must not be
    // reached.
    if (n == 0)
        return;
    // While nothing has been paid the difference is held at zero. Otherwise an instalment of
    // 100.00 entered before any payment line would at once show a discount of 100.00.
    const std::int64_t diferenca = pago == 0 ? 0 : pago - documentos;
    const double valor = reais(std::llabs(diferenca));
    // The rows get equal weights whatever their document values: 3.50 over two instalments is
    // shared with weights of 1.75 each. The amount passed on is the absolute difference; its sign
    // chooses between the two fields below.
    const std::vector<double> partes =
        RateiaCentavos(valor, std::vector<double>(size_t(n), valor / n));
    int i = 0;
    for (t.First(); !t.Eof(); t.Next(), ++i) {
        t.Edit();
        // At most one of the two fields is filled, and the other is zeroed explicitly, so that
        // interest from an earlier call does not remain after the difference has changed sign.
        campo(t, "Juros").SetValue(diferenca > 0 ? partes[size_t(i)] : 0.0);
        campo(t, "Desconto").SetValue(diferenca < 0 ? partes[size_t(i)] : 0.0);
        if (novaData.isValid())
            campo(t, "DataPagto").SetValue(novaData.startOfDay());
        // ValorPago is not set here. Posting applies the table's own identity, paid = document +
        // interest − discount − remainder, and so 100.00 + 3.50 becomes 103.50, the figure that
        // recusaTotais later compares with the payment lines.
        t.Post();
    }
    t.First();
}

// Although const, this walks both work tables and leaves each on its first row, so a caller in the
// middle of its own loop over them would lose its place.
TotaisBaixaPagar SessaoBaixaPagar::Totais() const
{
    db::Dataset &t = dm_.cds_TabTemp;
    db::Dataset &p = dm_.cds_Exibir_Rec_Parc;
    t.CheckBrowseMode();
    p.CheckBrowseMode();
    std::int64_t doc = 0, juros = 0, desc = 0, pago = 0, linhas = 0;
    for (t.First(); !t.Eof(); t.Next()) {
        doc += centavosDe(t, "ValorDocto");
        juros += centavosDe(t, "Juros");
        desc += centavosDe(t, "Desconto");
        pago += centavosDe(t, "ValorPago");
    }
    for (p.First(); !p.Eof(); p.Next())
        linhas += centavosDe(p, "Valor_Pago");
    t.First();
    p.First();
    return {reais(doc), reais(juros), reais(desc), reais(pago), reais(linhas)};
}

QString SessaoBaixaPagar::recusaTotais() const
{
    const TotaisBaixaPagar tot = Totais();
    if (EmCentavos(tot.pago) != EmCentavos(tot.pagamentos))
        return u"O total pago das parcelas (%1) difere do total das formas de pagamento (%2)."_s
            .arg(texto(tot.pago), texto(tot.pagamentos));
    return {};
}

namespace {

using ResultadoV = SessaoBaixaPagar::ResultadoVerificacao;

ResultadoV recusada(const QString &mensagem)
{
    return {SessaoBaixaPagar::Verificacao::Recusada, mensagem};
}

// The holder's password, initialisation, last closing and account.
ResultadoV verificaPortador(db::Database &db, int company, db::Dataset &pagamentos,
                             const VinculoCaixaPagar &v, app::ReleasePasswordCheck &senhas)
{
    treasury::TdmCaixaeBancos cx(db);
    const auto portador = cx.Portador(company, v.portador);
    if (!portador)
        return recusada(u"Portador %1 do Caixa e Bancos não encontrado."_s.arg(v.portador));
    const QString hash =
        db.scalar(u"SELECT SENHA FROM CX_PORTADOR WHERE COD_EMP = ? AND COD_FIL = ? AND"
                  " COD_PORT = ?"_s,
                  {company, portador->codFil, portador->codPort})
            .toString()
            .trimmed();
    // A holder without a stored password goes straight on. A password not yet given and one that
    // is not accepted end in the same state, PedeSenha without a message, and the caller asks for
    // it again.
    if (!hash.isEmpty()) {
        if (v.senha.isEmpty())
            return {SessaoBaixaPagar::Verificacao::PedeSenha, {}};
        if (senhas.check(db, u"PORTADOR %1 %2"_s.arg(company).arg(portador->codPort),
                         [&] { return hash; }, v.senha,
                         u"(portador %1 na baixa de títulos a pagar)"_s.arg(portador->codPort)) !=
            app::ResultadoLiberacao::Concedida)
            return {SessaoBaixaPagar::Verificacao::PedeSenha, {}};
    }
    // No valid closing date means that the holder was never initialised, and without it there
    // would be nothing to compare the payment dates with.
    const QDate fechamento = cx.UltimoFechamento(company, portador->codFil, portador->codPort);
    if (!fechamento.isValid())
        return recusada(u"Inicialização do portador não encontrada!"_s);
    // Each payment line must fall after the closing, not on it: with a closing on the 31st, a
    // payment dated the 31st is refused and one dated the 1st of the next month passes.
    for (pagamentos.First(); !pagamentos.Eof(); pagamentos.Next())
        if (pagamentos.FieldByName(u"Dt_Pagto"_s).AsDate() <= fechamento)
            return recusada(
                u"A data do pagamento deve ser maior que a data do último fechamento!"_s);
    if (v.conta.trimmed().isEmpty())
        return recusada(u"Conta de integração Caixa e Bancos deve ser preenchida !"_s);
    // An empty result stands for Aceita, which is what Verifica compares with before going on.
    return {};
}

} // namespace

// Answers with a state and a message instead of raising an error, so that the caller can ask for a
// password and call again. The first failing check decides. Empty tables and differing totals come
// first; the holder is examined only when one is named, and the partial rows are checked last.
SessaoBaixaPagar::ResultadoVerificacao SessaoBaixaPagar::Verifica(app::ReleasePasswordCheck &senhas)
{
    db::Dataset &t = dm_.cds_TabTemp;
    db::Dataset &p = dm_.cds_Exibir_Rec_Parc;
    t.CheckBrowseMode();
    p.CheckBrowseMode();
    if (t.RecordCount() == 0)
        return recusada(u"Informe ao menos uma parcela para a baixa."_s);
    if (p.RecordCount() == 0)
        return recusada(u"Não há forma de pagamento para efetuar baixa do documento"_s);
    if (const QString r = recusaTotais(); !r.isEmpty())
        return recusada(r);
    // One setting serves all companies: it is read from the parameter row with the lowest COD_EMP.
    // When it is "S", a settlement without a cash holder is refused.
    const bool obrigatorio =
        db_.scalar(u"SELECT OBRIG_VINC_CXBC FROM CP_PARAMETROS ORDER BY COD_EMP LIMIT 1"_s)
            .toString()
            .trimmed() == u"S"_s;
    if (obrigatorio && vinculo_.portador <= 0)
        return recusada(u"Obrigatório vínculo de Portador(Caixas e Bancos)"_s);
    if (vinculo_.portador > 0) {
        const ResultadoVerificacao v = verificaPortador(db_, usuario_.company, p, vinculo_, senhas);
        if (v.estado != Verificacao::Aceita)
            return v;
    }
    if (const auto falha = ValidaBaixaPagar(ParcelasDaBaixaPagar(t)))
        return recusada(falha->mensagem);
    return {};
}

// Builds the link for a settlement made from an existing cash entry: mode "2" with the entry's
// number makes GravaBaixaPagar tie the batch to that entry instead of creating a movement. The
// link is only returned; the session's own vinculo_ stays as it was.
VinculoCaixaPagar SessaoBaixaPagar::VinculoDoLancamento(int seq) const
{
    QSqlQuery q = db_.exec(u"SELECT COD_PORT, COD_CTA, HISTORICO FROM CX_MOVIMENTO WHERE"
                           " COD_EMP = ? AND SEQ = ?"_s,
                           {usuario_.company, seq});
    if (!q.next())
        throw Error(u"Lançamento %1 do Caixa e Bancos não encontrado."_s.arg(seq));
    return {.portador = q.value(0).toInt(),
            .contrapartida = 0,
            .conta = q.value(1).toString().trimmed(),
            .historico = q.value(2).toString().trimmed(),
            .modo = u"2"_s,
            .seqLancamentoCaixa = seq};
}

// The user's right to include is demanded before anything else. The totals are compared again
// because the tables may have changed since Verifica was called; its other checks are not repeated
// here.
ResultadoBaixaPagar SessaoBaixaPagar::Grava()
{
    app::exigeDireitoRotina(db_, usuario_.company, user_, u"Contas a Pagar"_s,
                            u"Baixa - C.P"_s, app::Direito::Incluir);
    if (const QString r = recusaTotais(); !r.isEmpty())
        throw Error(r);
    OpcoesBaixaPagar o;
    o.modo = vinculo_.modo;
    o.portador = vinculo_.portador;
    o.contrapartida = vinculo_.contrapartida;
    o.conta = vinculo_.conta.trimmed();
    o.historico = vinculo_.historico;
    o.seqLancamentoCaixa = vinculo_.seqLancamentoCaixa;
    const ResultadoBaixaPagar r =
        GravaBaixaPagar(db_, usuario_, ParcelasDaBaixaPagar(dm_.cds_TabTemp),
                        PagamentosDaBaixaPagar(dm_.cds_Exibir_Rec_Parc), o);
    // Reached only when GravaBaixaPagar has returned. If it raises an error, both tables and the
    // cash link stay filled, so the clerk can correct the settlement and try again.
    Esvazia();
    return r;
}

// Tables, batch number, display flag and cash link are cleared together; a link left behind would
// carry the previous settlement's holder into the next one.
void SessaoBaixaPagar::Esvazia()
{
    dm_.EsvaziaTabelasBaixa();
    loteBaixa_ = 0;
    exibindo_ = false;
    vinculo_ = {};
}

namespace {

// Loads the instalments of a stored batch. Which ones belong to it, and their kind of settlement,
// come from CP_RECEBIMENTO_PARCELAS, while amounts and dates come from the instalment itself in
// CP_PARCELAS.
void exibeParcelas(db::Database &db, int company, int lote, db::Dataset &t)
{
    QSqlQuery q = db.exec(
        u"SELECT R.COD_FIL, R.TITULO, R.TIPO, R.PARCELA, R.COD_FORN, R.FLAG, R.TIPOLIQ,"
        " P.VR_SALDO, P.DT_VENCTO_TRANSP, P.DT_VENCTO, P.DT_PAGTO, P.VR_PARCELA, P.VR_PAGO,"
        " P.JUROS, P.DESCONTOS, F.FANTASIA, D.DESCRICAO FROM CP_RECEBIMENTO_PARCELAS R"
        " JOIN CP_PARCELAS P ON P.COD_EMPR = R.COD_EMP AND P.COD_FORN = R.COD_FORN AND"
        " P.COD_TITULO = R.TITULO AND P.TIPO = R.TIPO AND P.PARCELA = R.PARCELA"
        " LEFT JOIN TFORNECEDOR F ON R.FLAG = 'F' AND "_s +
            credorFornecedor(db, u"R"_s) +
            u" LEFT JOIN CP_CONTASDESP D ON R.FLAG = 'D' AND"
            " D.COD_EMP = R.COD_EMP AND D.COD_CONTA = R.COD_FORN"
            " WHERE R.COD_EMP = ? AND R.LOTE = ? ORDER BY R.COD_FORN, R.TITULO, R.PARCELA"_s,
        {company, lote});
    // The rows as they were paid: the posting rule is not run over them.
    const auto antes = t.BeforePost;
    // With the rule active, posting would work ValorPago out again and could replace the amount
    // actually stored in VR_PAGO.
    t.BeforePost = nullptr;
    while (q.next()) {
        t.Append();
        const QString flag = q.value(5).toString().trimmed();
        const QString nome = (flag == u"D"_s ? q.value(16) : q.value(15)).toString().trimmed();
        campo(t, "Seq").SetValue(t.RecordCount() + 1);
        campo(t, "Cod_Emp").SetValue(company);
        campo(t, "Cod_Fil").SetValue(q.value(0));
        campo(t, "Titulo").SetValue(q.value(1));
        campo(t, "Tipo").SetValue(q.value(2).toString().trimmed());
        campo(t, "Parcela").SetValue(q.value(3));
        campo(t, "Cod_Forn").SetValue(q.value(4));
        campo(t, "FornDesp").SetValue(flag);
        campo(t, "Lote").SetValue(lote);
        campo(t, "TIPOLIQ").SetValue(q.value(6).toString().trimmed());
        campo(t, "VR_SALDO").SetValue(q.value(7));
        campo(t, "DT_VENCTO_TRANSP").SetValue(q.value(8));
        campo(t, "DataVenc").SetValue(q.value(9));
        campo(t, "DataPagto").SetValue(q.value(10));
        campo(t, "ValorDocto").SetValue(q.value(11).toDouble());
        campo(t, "ValorPago").SetValue(q.value(12).toDouble());
        campo(t, "Juros").SetValue(q.value(13).toDouble());
        campo(t, "Desconto").SetValue(q.value(14).toDouble());
        campo(t, "Descricao").SetValue(nome);
        campo(t, "Nome_Fantasia").SetValue(nome.left(40));
        t.Post();
    }
    // The table is shared with the entry of new settlements, where ValorPago depends on this rule,
    // so it has to be back in place before the next row is entered.
    t.BeforePost = antes;
    t.First();
}

} // namespace

// Replaces whatever is in the work tables with a stored batch. The payment lines are appended
// directly, not through IncluiPagamento, because their cheques already count as used and Rateia
// would overwrite the stored interest and discount.
void SessaoBaixaPagar::ExibeBaixa(int lote)
{
    // Must come first, as it also resets the two members set next. lote is a copy, so the number
    // survives even when the caller passes the session's own loteBaixa_.
    Esvazia();
    loteBaixa_ = lote;
    exibindo_ = true;
    exibeParcelas(db_, usuario_.company, lote, dm_.cds_TabTemp);
    db::Dataset &p = dm_.cds_Exibir_Rec_Parc;
    QSqlQuery q = db_.exec(u"SELECT G.COD_FPG, F.DESCRICAO, G.VALOR_PAGO, G.DATA_PAGTO,"
                           " G.DATA_MOVTO, G.USUARIO, G.CMC7, G.SEQ_LANCTO_CXABCO FROM"
                           " CP_RECEBIMENTO_PAGTO G LEFT JOIN PV_FPG F ON F.COD_EMP = G.COD_EMP"
                           " AND F.COD_FPG = G.COD_FPG WHERE G.COD_EMP = ? AND G.LOTE = ?"
                           " ORDER BY G.SEQ"_s,
                           {usuario_.company, lote});
    int seqCaixa = 0;
    while (q.next()) {
        p.Append();
        campo(p, "Cod_Fpg").SetValue(q.value(0));
        campo(p, "Descricao").SetValue(q.value(1).toString().trimmed().left(30));
        campo(p, "Lote").SetValue(lote);
        campo(p, "Valor_Pago").SetValue(q.value(2).toDouble());
        campo(p, "Dt_Pagto").SetValue(q.value(3));
        campo(p, "Dt_Movto").SetValue(q.value(4));
        campo(p, "Usuario").SetValue(q.value(5));
        campo(p, "CMC7").SetValue(q.value(6));
        p.Post();
        // The first payment row with a cash number decides which movement is shown; rows without
        // one are passed over.
        if (seqCaixa == 0)
            seqCaixa = q.value(7).toInt();
    }
    p.First();
    // A batch without a cash step keeps the empty link left by Esvazia.
    if (seqCaixa <= 0)
        return;
    QSqlQuery m = db_.exec(u"SELECT COD_PORT, COD_PORT_CONTPART, COD_CTA, HISTORICO FROM"
                           " CX_MOVIMENTO WHERE COD_EMP = ? AND SEQ = ?"_s,
                           {usuario_.company, seqCaixa});
    // Mode and entry number are not filled in, so they keep their defaults: the link is restored
    // to be shown, not to write the batch again.
    if (m.next())
        vinculo_ = {.portador = m.value(0).toInt(),
                    .contrapartida = m.value(1).toInt(),
                    .conta = m.value(2).toString().trimmed(),
                    .historico = m.value(3).toString()};
}

// The cheque mark becomes true only for "S"; any other content, blank included, counts as no
// cheque.
QList<FormaPagamentoCP> FormasPagamentoCP(db::Database &db, int company)
{
    QSqlQuery q = db.exec(u"SELECT COD_FPG, DESCRICAO, CHEQUE, COD_PORT_PREF FROM PV_FPG WHERE"
                          " COD_EMP = ? ORDER BY DESCRICAO"_s,
                          {company});
    QList<FormaPagamentoCP> out;
    while (q.next())
        out << FormaPagamentoCP{q.value(0).toInt(), q.value(1).toString().trimmed(),
                                q.value(2).toString().trimmed() == u"S"_s, q.value(3).toInt()};
    return out;
}

// Returns pairs of code and description, debit accounts only. Where one code has several
// descriptions, the one that sorts first is kept, since the query orders by description.
QList<std::pair<QString, QString>> ContasDebitoCP(db::Database &db, int company)
{
    QSqlQuery q = db.exec(u"SELECT COD_CTA, DESCRICAO FROM CX_CONTAS WHERE COD_EMP = ? AND"
                          " DEB_CRED = 'D' ORDER BY DESCRICAO, COD_CTA"_s,
                          {company});
    QList<std::pair<QString, QString>> out;
    QStringList vistas;
    while (q.next()) {
        const QString codigo = q.value(0).toString().trimmed();
        // An account kept by several branches is offered once.
        if (vistas.contains(codigo))
            continue;
        // Codes are compared after trimming, so padding at the end does not make one account look
        // like two.
        vistas << codigo;
        out.append({codigo, q.value(1).toString().trimmed()});
    }
    return out;
}

} // namespace tarvo::payables
