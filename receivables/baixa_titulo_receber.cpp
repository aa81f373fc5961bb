/*
 * Settles receivable instalments from a window's two work sets, the instalments in cds_TabTemp and
 * the payments in cds_Exibir_Rec_Parc. AcrescentaLinhaBaixa adds an open instalment and calls
 * CalcVlrPagoBaixa, which turns the gap between received and owed into interest or discount on the
 * rows. VerificaBaixaTitulos then judges the same sets without writing the settlement, and
 * GravaBaixaTitulos, which does not repeat those checks, hands them to GravaBaixaReceber. The
 * walks move the current row of the shared sets, so a caller cannot count on its position
 * afterwards. The remaining functions read settled sheets, open instalments and parameters, or
 * turn a forecast title into an effective one.
 */
#include "receivables/baixa_titulo_receber.h"

#include "framework/app/release_password_check.h"
#include "framework/core/messages.h"
#include "framework/core/rounding.h"
#include "framework/db/customer_key.h"
#include "framework/db/database.h"
#include "framework/db/row_set.h"
#include "receivables/settlement_work_rows.h"
#include "treasury/portador_caixa.h"
#include "treasury/tdm_caixa_e_bancos.h"

#include <QSqlQuery>

#include <algorithm>
#include <cmath>

namespace tarvo::receivables {

namespace {

using namespace Qt::StringLiterals;

// Money summed in cents of a cent, as the work rows keep it.
qint64 centesimos(double v)
{
    // Rounding to the nearest whole unit makes sums and comparisons exact: 0.10 and 0.20 become
    // 1000 and 2000, and their sum equals the 3000 of 0.30, which doubles do not guarantee.
    return std::llround(v * 10000);
}

// Undoes centesimos once the summing is over: 1234500 gives 123.45.
double valor(qint64 c)
{
    return double(c) / 10000;
}

// Both conditions are needed: a line with a form but no value, or a value but no form, is
// something the user began, so it is checked and kept instead of being passed over.
bool linhaEmBranco(db::Dataset &p)
{
    return p.FieldByName(u"Valor_Pago"_s).AsFloat() == 0 && p.FieldByName(u"Cod_Fpg"_s).IsNull();
}

// The constant false lets a check show its message and leave in one statement, as in "return
// recusa(...)".
bool recusa(const QString &mensagem)
{
    MensagemSistema(mensagem, u"I"_s);
    return false;
}

// Same as recusa for the functions that answer with a VerificacaoBaixa. Use it only where no
// message has been shown yet, or the user sees two.
VerificacaoBaixa recusada(const QString &mensagem)
{
    recusa(mensagem);
    return VerificacaoBaixa::Recusada;
}

// Stops at the first faulty line, so the user gets one message at a time and the set stays on that
// line. The order of the tests decides which message wins when a line lacks both form and date.
bool verificaPagamentos(db::Dataset &p)
{
    bool algum = false;
    for (p.First(); !p.Eof(); p.Next()) {
        if (linhaEmBranco(p))
            continue;
        if (p.FieldByName(u"Cod_Fpg"_s).IsNull())
            return recusa(u"Informe a Forma de Pagamento"_s);
        if (!p.FieldByName(u"Dt_Pagto"_s).AsDate().isValid())
            return recusa(u"Informe a data de Pagamento"_s);
        // One positive line is enough: values of 0.00 and 50.00 pass, while a lone 0.00 with form
        // and date reaches the refusal below. The short circuit there shows the message only when
        // nothing positive was found.
        algum = algum || p.FieldByName(u"Valor_Pago"_s).AsFloat() > 0;
    }
    // No payment means nothing was settled.
    return algum || recusa(u"Não há valor recebido para dar baixa no documento"_s);
}

// Runs after verificaPagamentos, which has already made sure that the lines that are not blank
// carry a valid date.
bool verificaFechamento(db::Database &db, int company, db::Dataset &p,
                        const treasury::PortadorCaixa &portador, const QString &conta)
{
    const QDate fechamento =
        treasury::TdmCaixaeBancos(db).UltimoFechamento(company, portador.codFil, portador.codPort);
    // Must come before the date comparison: a null QDate sorts before any valid one, so without
    // this test a holder with no closing would let every payment date through.
    if (!fechamento.isValid())
        return recusa(u"Inicialização do portador não encontrada!"_s);
    // Every payment line, not only the first, must fall after the closing.
    for (p.First(); !p.Eof(); p.Next())
        if (!linhaEmBranco(p) && p.FieldByName(u"Dt_Pagto"_s).AsDate() <= fechamento)
            return recusa(
                u"A data do pagamento deve ser maior que a data do último fechamento!"_s);
    // Only presence is tested here, not whether the account exists. GravaBaixaTitulos trims the
    // value again before passing it on.
    if (conta.trimmed().isEmpty())
        return recusa(u"Conta de integração Caixa e Bancos deve ser preenchida !"_s);
    return true;
}

// The instalment's last batch in any branch. Its number leads no index of the receipts without
// the branch, so the title's branches come first and each is read by the receipts' whole key.
// The customer is read with the branch so that no index covers the read: SQLite without
// statistics would rather go through the key's whole company than look the number up.
int ultimoLoteParcela(db::Database &db, const SP_ERP_IMPTITULOCRBAIXADO_Args &args)
{
    const QString tipo = args.PTIPO.trimmed();
    const QString serie = args.PSERIE.trimmed();
    QVariantList filiais;
    QSqlQuery q = db.exec(u"SELECT COD_DIV, COD_CLI FROM CR_TITULO WHERE COD_EMP = ? AND"
                          " TITULO = ? AND TIPO = ? AND SERIE = ?"_s,
                          {args.PCODEMP, args.PTITULO, tipo, serie});
    while (q.next())
        filiais << q.value(0);
    // Zero stands for "never settled": MAX over no rows is null, which toInt turns into 0. With
    // batches 12 and 15 in two branches the result is 15.
    int lote = 0;
    for (const QVariant &filial : filiais)
        lote = std::max(lote,
                        db.scalar(u"SELECT MAX(LOTE) FROM CR_RECEBIMENTO_PARCELAS WHERE"
                                  " COD_EMP = ? AND COD_FIL = ? AND TITULO = ? AND"
                                  " TIPO = ? AND SERIE = ? AND PARCELA = ?"_s,
                                  {args.PCODEMP, filial, args.PTITULO, tipo, serie, args.PPARCELA})
                            .toInt());
    return lote;
}

// Builds the join on the five columns that identify a title, for two table aliases. The instalment
// number is left out because CR_TITULO has none, so callers joining instalments must add PARCELA
// themselves.
QString mesmaChave(const QString &a, const QString &b)
{
    return u"%1.COD_EMP = %2.COD_EMP AND %1.COD_DIV = %2.COD_DIV AND %1.TITULO = %2.TITULO AND"
           " %1.TIPO = %2.TIPO AND %1.SERIE = %2.SERIE"_s.arg(a, b);
}

// The title's customer by its code (db::customerCompany): never analysed, PostgreSQL prices a
// customer through any index led by the company as through the key, and over a small
// company's few pages the narrowest (the seller's, the itinerary's) is the cheapest: it read the
// company's customers for each row of the sheet.
QString clienteDoTitulo(const db::Database &db)
{
    // The left join keeps a title in the sheet when its customer is not found, with a null name.
    // It refers to alias T, which the FROM text placed before it has to supply.
    return u" LEFT JOIN TCLIENTES C ON C.COD_CLI = T.COD_CLI AND "_s +
           db::customerCompany(db, u"C"_s) + u" = T.COD_EMP"_s;
}

// The sheet's rows. The keys come first, materialised (the batch's receipts, or the title's
// branches), and the instalments by their whole keys, the company taken from those rows: bound
// beside the codes, a database never analysed went through the company's instalments instead.
QString linhasFicha(const db::Database &db, const QString &origem, const QString &condicoes)
{
    // Both forms of the sheet share this column list, so a reader by position or name works with
    // either. The origem text must define the aliases P and T; C is added here.
    return u"SELECT P.COD_DIV, P.TITULO, P.TIPO, P.SERIE, P.PARCELA, T.COD_CLI,"
           " C.NOME_FANTASIA, T.DATA, P.DT_VECTO, P.DT_PAGTO, P.VR_PAR, P.VR_PAGO, P.DESCONTO,"
           " P.JUROS FROM "_s +
           origem + clienteDoTitulo(db) + u" WHERE "_s + condicoes;
}

// Finds the last batch of the requested instalment, then reads either that batch's payments or its
// instalments. Sharing this step keeps the two sheets on the same batch.
db::RowSet impTitulo(db::Database &db, const SP_ERP_IMPTITULOCRBAIXADO_Args &args, bool pagamentos)
{
    const int empresa = args.PCODEMP;
    const int lote = ultimoLoteParcela(db, args);
    QSqlQuery q;
    if (pagamentos) {
        q = db.exec(u"SELECT G.SEQ, G.COD_FPG, F.DESCRICAO, G.VALOR_PAGO, G.DATA_PAGTO,"
                    " G.DATA_MOVTO, G.CMC7 FROM CR_RECEBIMENTO_PAGTO G LEFT JOIN PV_FPG F ON"
                    " F.COD_EMP = G.COD_EMP AND F.COD_FPG = G.COD_FPG"
                    " WHERE G.COD_EMP = ? AND G.LOTE = ? ORDER BY G.SEQ"_s,
                    {empresa, lote});
    } else {
        // With a batch, the sheet lists all its instalments, not just the requested one: if
        // instalment 2 was settled in batch 15 along with another title, both appear. Without one,
        // it falls back to the requested instalment in each branch that has the title, whether
        // paid or not.
        q = lote > 0
                ? db.exec(u"WITH R AS MATERIALIZED (SELECT COD_EMP, COD_FIL AS COD_DIV, TITULO,"
                          " TIPO, SERIE, PARCELA FROM CR_RECEBIMENTO_PARCELAS WHERE"
                          " COD_EMP = ? AND LOTE = ?) "_s +
                              linhasFicha(db,
                                          u"R CROSS JOIN CR_PARCELAS P CROSS JOIN CR_TITULO T"_s,
                                          mesmaChave(u"P"_s, u"R"_s) +
                                              u" AND P.PARCELA = R.PARCELA AND "_s +
                                              mesmaChave(u"T"_s, u"P"_s)) +
                              u" ORDER BY P.COD_DIV, P.TITULO, P.PARCELA"_s,
                          {empresa, lote})
                : db.exec(u"WITH T AS MATERIALIZED (SELECT COD_EMP, COD_DIV, TITULO, TIPO,"
                          " SERIE, COD_CLI, DATA FROM CR_TITULO WHERE COD_EMP = ? AND"
                          " TITULO = ? AND TIPO = ? AND SERIE = ?) "_s +
                              linhasFicha(db, u"T CROSS JOIN CR_PARCELAS P"_s,
                                          mesmaChave(u"P"_s, u"T"_s) +
                                              u" AND P.PARCELA = ?"_s) +
                              u" ORDER BY P.COD_DIV"_s,
                          {empresa, args.PTITULO, args.PTIPO.trimmed(), args.PSERIE.trimmed(),
                           args.PPARCELA});
    }
    return db::RowSet::fromQuery(q);
}

} // namespace

// Safe to repeat after each change, since interest and discount are worked out afresh from
// ValorDocto and Valor_Pago and never added to earlier results. Returns the total received, not
// the difference.
double CalcVlrPagoBaixa(SettlementWorkRows &rows)
{
    db::Dataset &t = rows.cds_TabTemp;
    db::Dataset &p = rows.cds_Exibir_Rec_Parc;
    p.CheckBrowseMode();
    t.CheckBrowseMode();
    qint64 documentos = 0;
    QDate ultimaData;
    for (t.First(); !t.Eof(); t.Next()) {
        documentos += centesimos(t.FieldByName(u"ValorDocto"_s).AsFloat());
        ultimaData = t.FieldByName(u"DataPagto"_s).AsDate();
    }
    qint64 recebido = 0;
    QDate novaData;
    for (p.First(); !p.Eof(); p.Next()) {
        recebido += centesimos(p.FieldByName(u"Valor_Pago"_s).AsFloat());
        const QDate d = p.FieldByName(u"Dt_Pagto"_s).AsDate();
        if (d.isValid() && (!ultimaData.isValid() || d > ultimaData))
            novaData = d;
    }
    // Leaving here when there are no instalments also avoids the division by n below.
    const int n = t.RecordCount();
    if (n == 0)
        return valor(recebido);
    // Nothing received: neither interest nor discount.
    const double diferenca = recebido == 0 ? 0 : valor(recebido - documentos);
    // Equal shares, the last row taking what the rounding left over.
    const std::vector<double> partes =
        RateiaCentavos(std::abs(diferenca), std::vector<double>(size_t(n), std::abs(diferenca) / n));
    // The index runs in step with the rows. It relies on the walk visiting exactly the n rows
    // counted above, as partes has one entry for each.
    int i = 0;
    for (t.First(); !t.Eof(); t.Next(), ++i) {
        const double share = partes[size_t(i)];
        t.Edit();
        // Both fields are written each time so that a change of sign clears the old one. Two rows
        // of 60.00 and 40.00 with 110.00 received get 5.00 interest each, whatever their size;
        // with 90.00 received they get 5.00 discount each and zero interest.
        t.FieldByName(u"Juros"_s).SetValue(diferenca > 0 ? share : 0.0);
        t.FieldByName(u"Desconto"_s).SetValue(diferenca < 0 ? share : 0.0);
        if (novaData.isValid())
            t.FieldByName(u"DataPagto"_s).SetValue(novaData);
        t.Post();
    }
    return valor(recebido);
}

// Hands out the treasury's own object by reference instead of creating another, so whatever the
// check remembers between tries is shared with the treasury.
app::ReleasePasswordCheck &VerificacaoSenhasPortador()
{
    return treasury::VerificacaoSenhasPortadorCaixa();
}

// Goes from the cheap tests on the work rows to those that need the database, and stops at the
// first that fails. Recusada comes after a message was shown; PedeSenha means the caller should
// ask for the holder's password and call again.
VerificacaoBaixa VerificaBaixaTitulos(db::Database &db, int company, SettlementWorkRows &rows,
                                      const VinculoCaixaBaixa &vinculo,
                                      app::ReleasePasswordCheck &senhas)
{
    db::Dataset &p = rows.cds_Exibir_Rec_Parc;
    p.CheckBrowseMode();
    rows.cds_TabTemp.CheckBrowseMode();
    if (rows.cds_TabTemp.RecordCount() == 0)
        return recusada(u"Não há valor recebido para dar baixa no documento"_s);
    if (!verificaPagamentos(p))
        return VerificacaoBaixa::Recusada;
    if (vinculo.obrigatorio && vinculo.portador <= 0)
        return recusada(u"Obrigatório vínculo de Portador(Caixa e Bancos)"_s);
    // Without a holder, which is allowed when the link is not mandatory, the password, closing and
    // account tests are all skipped.
    if (vinculo.portador > 0) {
        const auto portador = treasury::TdmCaixaeBancos(db).Portador(company, vinculo.portador);
        if (!portador)
            return recusada(
                u"Portador %1 do Caixa e Bancos não encontrado."_s.arg(vinculo.portador));
        // A null or blank SENHA becomes an empty string, which means the holder has no password
        // and both password steps below are passed over.
        const QString hash =
            db.scalar(u"SELECT SENHA FROM CX_PORTADOR WHERE COD_EMP = ? AND COD_FIL = ? AND"
                      " COD_PORT = ?"_s,
                      {company, portador->codFil, portador->codPort})
                .toString()
                .trimmed();
        // Nothing typed yet is no try: the panel asks without starting a wait.
        if (!hash.isEmpty() && vinculo.senha.isEmpty())
            return VerificacaoBaixa::PedeSenha;
        // A password that is not granted gives PedeSenha and not Recusada, so the panel can ask
        // again. The closing date is looked at only after the password is granted.
        if (!hash.isEmpty() &&
            senhas.check(db, u"PORTADOR %1 %2"_s.arg(company).arg(portador->codPort),
                         [&] { return hash; }, vinculo.senha,
                         u"(portador %1 na baixa de títulos)"_s.arg(portador->codPort)) !=
                app::ResultadoLiberacao::Concedida)
            return VerificacaoBaixa::PedeSenha;
        if (!verificaFechamento(db, company, p, *portador, vinculo.conta))
            return VerificacaoBaixa::Recusada;
    }
    // Comes last and applies with or without a holder, since the settlement type belongs to the
    // instalments and not to the cash entry.
    if (!ValidaTipoLiquidacao(rows.cds_TabTemp))
        return VerificacaoBaixa::Recusada;
    return VerificacaoBaixa::Aceita;
}

// Fields of OpcoesBaixa not set here keep their defaults: no trip, origin "Null", no movement
// date, and cheques registered.
ResultadoBaixa GravaBaixaTitulos(db::Database &db, const UsuarioBaixa &usuario,
                                 SettlementWorkRows &rows, const VinculoCaixaBaixa &vinculo)
{
    db::Dataset &p = rows.cds_Exibir_Rec_Parc;
    p.CheckBrowseMode();
    // Blank lines are removed so that they do not become payments of the batch. Deleting brings
    // the next line into place, so the loop advances only when it keeps a line; calling Next after
    // a Delete would skip one.
    for (p.First(); !p.Eof();) {
        if (linhaEmBranco(p))
            p.Delete();
        else
            p.Next();
    }
    rows.cds_TabTemp.First();
    OpcoesBaixa o;
    o.modo = vinculo.modo;
    o.portador = vinculo.portador;
    o.contrapartida = vinculo.contrapartida;
    o.conta = vinculo.conta.trimmed();
    o.historico = vinculo.historico;
    return GravaBaixaReceber(db, usuario, ParcelasDaBaixa(rows.cds_TabTemp), PagamentosDaBaixa(p),
                             o);
}

bool BaixaSimplificada(db::Database &db)
{
    // A null parameter turns into an empty string and so counts as no.
    return db.scalar(u"SELECT COD_CLI_BXCR_OBRG FROM CR_PARAMETROS"_s).toString().trimmed() ==
           u"S"_s;
}

int FormaPagtoBaixaSimplificada(db::Database &db)
{
    return db.scalar(u"SELECT FPG_BX_SIMPLIFICADA FROM CR_PARAMETROS"_s).toInt();
}

// Differs from SP_ERP_IMPTITULOCRBAIXADOFPG only in the flag: this one returns instalments, the
// other the payments of the same batch.
db::RowSet SP_ERP_IMPTITULOCRBAIXADO(db::Database &db, const SP_ERP_IMPTITULOCRBAIXADO_Args &args)
{
    return impTitulo(db, args, false);
}

db::RowSet SP_ERP_IMPTITULOCRBAIXADOFPG(db::Database &db,
                                        const SP_ERP_IMPTITULOCRBAIXADOFPG_Args &args)
{
    return impTitulo(db, args, true);
}

// Forecast titles, marked 'P', stay out until EfetivaTituloPrevisao changes them. COALESCE treats
// a null OPERACAO as 'E'; without it the comparison with null would drop those titles. The
// earliest due dates come first.
QList<ParcelaAberta> ParcelasAbertasCliente(db::Database &db, int company, int codCli)
{
    QSqlQuery q = db.exec(
        u"SELECT P.COD_DIV, P.TITULO, P.TIPO, P.SERIE, P.PARCELA, P.DT_VECTO, P.VR_PAR"
        " FROM CR_TITULO T JOIN CR_PARCELAS P ON P.COD_EMP = T.COD_EMP AND"
        " P.COD_DIV = T.COD_DIV AND P.TITULO = T.TITULO AND P.TIPO = T.TIPO AND"
        " P.SERIE = T.SERIE WHERE T.COD_EMP = ? AND T.COD_CLI = ? AND T.SITUACAO = 'A' AND"
        " P.DT_PAGTO IS NULL AND COALESCE(T.OPERACAO, 'E') <> 'P'"
        " ORDER BY P.DT_VECTO, P.TITULO, P.PARCELA"_s,
        {company, codCli});
    QList<ParcelaAberta> out;
    while (q.next()) {
        ParcelaAberta p;
        p.codFil = q.value(0).toInt();
        p.titulo = q.value(1).toInt();
        p.tipo = q.value(2).toString().trimmed();
        p.serie = q.value(3).toString().trimmed();
        p.parcela = q.value(4).toInt();
        p.vencimento = db::toDate(q.value(5));
        p.valor = q.value(6).toDouble();
        p.codCli = codCli;
        out << p;
    }
    return out;
}

// The condition on 'P' makes a second call harmless: it matches no row and returns false. True
// therefore means that this call made the change.
bool EfetivaTituloPrevisao(db::Database &db, int company, int branch, int titulo,
                           const QString &tipo, const QString &serie)
{
    return db.write(QStringLiteral("UPDATE CR_TITULO SET OPERACAO = 'E' WHERE COD_EMP = ? AND"
                                   " TITULO = ? AND TIPO = ? AND SERIE = ? AND COD_DIV = ? AND"
                                   " OPERACAO = 'P'"),
                    {company, titulo, tipo, serie, branch}) > 0;
}

void AcrescentaLinhaBaixa(db::Database &db, int company, SettlementWorkRows &rows,
                          const ParcelaAberta &p)
{
    db::Dataset &t = rows.cds_TabTemp;
    t.Last();
    // Takes the last row's number plus one, not the row count: after rows 1 and 3 the next is 4,
    // where counting would give 3 again. This relies on the rows being kept in Seq order.
    const int seq = t.IsEmpty() ? 1 : t.FieldByName(u"Seq"_s).AsInteger() + 1;
    t.Append();
    t.FieldByName(u"Seq"_s).SetValue(seq);
    t.FieldByName(u"Cod_Emp"_s).SetValue(company);
    t.FieldByName(u"Cod_Fil"_s).SetValue(p.codFil);
    t.FieldByName(u"Titulo"_s).SetValue(p.titulo);
    t.FieldByName(u"Tipo"_s).SetValue(p.tipo);
    t.FieldByName(u"SERIE"_s).SetValue(p.serie);
    t.FieldByName(u"Parcela"_s).SetValue(p.parcela);
    t.FieldByName(u"DataVenc"_s).SetValue(p.vencimento);
    t.FieldByName(u"ValorDocto"_s).SetValue(p.valor);
    t.FieldByName(u"Juros"_s).SetValue(0.0);
    t.FieldByName(u"Desconto"_s).SetValue(0.0);
    t.FieldByName(u"TIPOLIQ"_s).SetValue(liqTotal());
    // Reserves the number a partial settlement would give to the instalment carrying the balance:
    // if the title's last instalment is 3, this is 4. The row starts as a total settlement, so the
    // number matters only if that type is changed.
    t.FieldByName(u"PARC_TRANSP"_s)
        .SetValue(ObtemUltimaParcela(db, company, p.titulo, p.tipo, p.codFil, p.serie) + 1);
    t.FieldByName(u"CodCli"_s).SetValue(p.codCli);
    t.Post();
    // Must follow Post, as the new row changes both the total owed and the number of shares. With
    // 110.00 received, a single row of 60.00 holds 50.00 interest; adding one of 40.00 leaves 5.00
    // on each.
    CalcVlrPagoBaixa(rows);
}

} // namespace tarvo::receivables
