#include "receivables/cancela_baixa_receber.h"

#include "framework/app/lookup_lists.h"
#include "framework/app/menu_catalogue.h"
#include "framework/app/ry_db_statements.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/index_lead.h"
#include "framework/db/row_lock.h"
#include "framework/db/transaction.h"
#include "payables/titulo_juros_desconto.h"
#include "receivables/baixa_receber.h"
#include "treasury/tdm_caixa_e_bancos.h"

#include <QSqlQuery>

namespace tarvo::receivables {

namespace {

using namespace Qt::StringLiterals;

// ---- copy routines ----

const QString kColunasTitulo =
    u"COD_EMP, TITULO, TIPO, COD_DIV, COD_CLI, DATA, VALOR, COD_PAGTO, COD_PORT, CONTA, MULTA,"
    " MORA, NF, BOLETO, SITUACAO, USUARIO, DT_ALTERA, OBS, SERIE, USUARIO_INC, DT_INC,"
    " OPERACAO"_s;
const QString kColunasParcela =
    u"COD_EMP, COD_DIV, TITULO, SERIE, TIPO, PARCELA, VR_PAR, DT_VECTO, DESCONTO, JUROS,"
    " DT_PAGTO, VR_PAGO, SITUACAO, BOLID, DT_VECTO_ORIG, VR_CUSEMIBOL, TIPOLIQ, VR_SALDO,"
    " DT_VENCTO_TRANSP, PARC_TRANSP, BANCOB, CARCOB, OCO_REG, DT_OCO_REG, DT_OCO_RET, OCO_RET,"
    " DT_CMP_CAR, DT_GER_ARQ_REM, FLAG_COBREG"_s;
const QString kColunasRecebimento =
    u"LOTE, ROMID, ROMORIG, PARCELA, TIPOLIQ, VR_SALDO, COD_EMP, TITULO, TIPO, SERIE,"
    " DT_VENCTO_TRANSP, PARC_TRANSP, COD_FIL"_s;
const QString kColunasPagamento =
    u"COD_EMP, SEQ, COD_FPG, VALOR_PAGO, DATA_PAGTO, DATA_MOVTO, USUARIO, CMC7, COD_BAN,"
    " AGENCIA, CONTA_CORRENTE, NUM_CHEQ, LOTE, ROMID, ROMORIG, INT_CX, SEQ_LANCTO_CXABCO"_s;

void exigeCopia(int linhas, const QString &oQue)
{
    if (linhas <= 0)
        throw Error(u"Nada a copiar para o histórico do cancelamento: %1."_s.arg(oQue));
}

} // namespace

void SP_ERP_INSERE_BAIXA_CR_CANC(db::Database &db, const SP_ERP_INSERE_BAIXA_CR_CANC_Args &args)
{
    db::Transaction tx(db);
    const int titulo = args.PCOD_TITULO;
    exigeCopia(db.write(u"INSERT INTO CR_TITULO_CANC_BX (ID_CANC_BX, USU_CANC_BX, DATA_CANC_BX,"
                        " MOT_CANC_BX, "_s +
                            kColunasTitulo + u") SELECT ?, ?, ?, ?, "_s + kColunasTitulo +
                            u" FROM CR_TITULO WHERE COD_EMP = ? AND COD_DIV = ? AND TITULO = ?"
                            " AND TIPO = ? AND SERIE = ?"_s,
                        {args.PSEQ,
                         args.PUSUARIO.trimmed(),
                         db.serverDateTime(),
                         args.PMOTIVO.trimmed().left(80),
                         args.PCOD_EMP, args.PCOD_DIV, titulo,
                         args.PTITULO_TIPO.trimmed(),
                         args.PTITULO_SERIE.trimmed()}),
               u"título %1"_s.arg(titulo));
    tx.commit();
}

void SP_ERP_INSERE_BAIXA_PARC_CR_CANC(db::Database &db,
                                      const SP_ERP_INSERE_BAIXA_PARC_CR_CANC_Args &args)
{
    db::Transaction tx(db);
    const int titulo = args.PCOD_TITULO;
    exigeCopia(db.write(u"INSERT INTO CR_PARCELAS_CANC_BX (ID_CANC_BX, "_s + kColunasParcela +
                            u") SELECT ?, "_s + kColunasParcela +
                            u" FROM CR_PARCELAS WHERE COD_EMP = ? AND COD_DIV = ? AND TITULO = ?"
                            " AND TIPO = ? AND SERIE = ? AND PARCELA = ?"_s,
                        {args.PSEQ, args.PCOD_EMP,
                         args.PCOD_DIV, titulo,
                         args.PTITULO_TIPO.trimmed(),
                         args.PTITULO_SERIE.trimmed(),
                         args.PTITULO_PARCELA}),
               u"parcela %1 do título %2"_s.arg(QString::number(args.PTITULO_PARCELA),
                                                QString::number(titulo)));
    tx.commit();
}

// A batch's receipts must be there; its payments may be none.
namespace {

void copiaLote(db::Database &db, int PCOD_EMP, int PLOTE, int PID_CANC_BX, const QString &origem,
               const QString &destino, const QString &colunas, const QString &oQue)
{
    db::Transaction tx(db);
    const int linhas = db.write(u"INSERT INTO "_s + destino + u" (ID_CANC_BX, "_s + colunas +
                            u") SELECT ?, "_s + colunas + u" FROM "_s + origem +
                            u" WHERE COD_EMP = ? AND LOTE = ?"_s,
                        {PID_CANC_BX, PCOD_EMP, PLOTE});
    if (!oQue.isEmpty())
        exigeCopia(linhas, oQue + u" do lote "_s + QString::number(PLOTE));
    tx.commit();
}

// ---- the cancellation ----

struct LinhaLote {
    int codFil = 0;
    int titulo = 0;
    QString tipo;
    QString serie;
    int parcela = 0;
    QString tipoLiq;
    int parcTransp = 0;
    double juros = 0;
    double desconto = 0;
    int bolId = 0;
};

QVariantList chaveDe(int company, const LinhaLote &l)
{
    return {company, l.codFil, l.titulo, l.tipo, l.serie, l.parcela};
}

const QString kOndeParcela = u" COD_EMP = ? AND COD_DIV = ? AND TITULO = ? AND TIPO = ? AND"
                             " SERIE = ? AND PARCELA = ?"_s;

// The batch's receipts joined to their instalments, in title and instalment order.
QList<LinhaLote> linhasDoLote(db::Database &db, int company, int lote)
{
    QSqlQuery q = db.exec(
        u"SELECT R.COD_FIL, R.TITULO, R.TIPO, R.SERIE, R.PARCELA, R.TIPOLIQ, R.PARC_TRANSP,"
        " P.JUROS, P.DESCONTO, P.BOLID FROM CR_RECEBIMENTO_PARCELAS R"
        " JOIN CR_PARCELAS P ON P.COD_EMP = R.COD_EMP AND P.COD_DIV = R.COD_FIL AND"
        " P.TITULO = R.TITULO AND P.TIPO = R.TIPO AND P.SERIE = R.SERIE AND"
        " P.PARCELA = R.PARCELA WHERE R.COD_EMP = ? AND R.LOTE = ?"
        " ORDER BY R.COD_FIL, R.TITULO, R.TIPO, R.SERIE, R.PARCELA"_s,
        {company, lote});
    QList<LinhaLote> linhas;
    while (q.next())
        linhas << LinhaLote{q.value(0).toInt(),           q.value(1).toInt(),
                            q.value(2).toString().trimmed(), q.value(3).toString().trimmed(),
                            q.value(4).toInt(),           q.value(5).toString().trimmed(),
                            q.value(6).toInt(),           q.value(7).toDouble(),
                            q.value(8).toDouble(),        q.value(9).toInt()};
    return linhas;
}

// The row's order ("PD": by its number, else by its invoice's), the company an expression on
// PostgreSQL: never analysed, an index led by the company (the paid date, the invoice time) is
// as cheap as the key and shallower, and each instalment cancelled would walk all its orders.
QString filtroPedido(const db::Database &db, const LinhaLote &l)
{
    const QString empresa = u" WHERE "_s + db::columnLeadingNoIndex(db, u"COD_EMP"_s);
    return empresa + (l.tipo == u"PD"_s ? u" = ? AND COD_PED = ? AND SERIE = ?"_s
                                        : u" = ? AND NF = ? AND COD_FIL_NF = ? AND SERIE = ?"_s);
}
QVariantList valoresPedido(int company, const LinhaLote &l)
{
    return l.tipo == u"PD"_s ? QVariantList{company, l.titulo, l.serie}
                             : QVariantList{company, l.titulo, l.codFil, l.serie};
}
// A sales commission already paid on the row's order.
bool comissaoPaga(db::Database &db, int company, const LinhaLote &l)
{
    if (l.tipo != u"PD"_s && l.tipo != u"NF"_s)
        return false;
    return !db.scalar(u"SELECT 1 FROM PV_PEDIDO"_s + filtroPedido(db, l) +
                          u" AND DT_BX IS NOT NULL LIMIT 1"_s,
                      valoresPedido(company, l))
                .isNull();
}

bool parcial(const LinhaLote &l)
{
    return (l.tipoLiq == u"LIQ.PAR+"_s || l.tipoLiq == u"LIQ.PAR-"_s) && l.parcTransp > 0;
}

QVariantList chaveSaldo(int company, const LinhaLote &l)
{
    LinhaLote saldo = l;
    saldo.parcela = l.parcTransp;
    return chaveDe(company, saldo);
}

void verificaLote(db::Database &db, int company, int lote, const QList<LinhaLote> &linhas)
{
    const int cheques =
        db.scalar(u"SELECT COUNT(*) FROM TS_CHEQUE C JOIN TS_CHEQUE_TITULO_CR L ON"
                  " L.COD_EMP = C.COD_EMP AND L.CHEQUE_ID = C.CHEQUE_ID"
                  " JOIN CR_RECEBIMENTO_PARCELAS R ON R.COD_EMP = L.COD_EMP AND"
                  " R.COD_FIL = L.COD_FIL AND R.TITULO = L.TITULO_CR AND R.TIPO = L.TIPO AND"
                  " R.PARCELA = L.PARCELA AND R.SERIE = L.SERIE"
                  " WHERE R.COD_EMP = ? AND R.LOTE = ? AND C.STATUS <> '0'"_s,
                  {company, lote})
            .toInt();
    if (cheques > 0)
        throw BaixaNaoCancelada(u"Cancelamento da Baixa não pode ser efetuada, existem cheques"
                                " relacionados não disponíveis !"_s);
    QSqlQuery m = db.exec(u"SELECT M.COD_FIL, M.COD_PORT, M.DATA FROM CX_MOVIMENTO M"
                          " JOIN CR_RECEBIMENTO_PAGTO G ON G.SEQ_LANCTO_CXABCO = M.SEQ"
                          " WHERE G.COD_EMP = ? AND G.LOTE = ? AND M.COD_EMP = ?"
                          " ORDER BY M.SEQ LIMIT 1"_s,
                          {company, lote, company});
    if (m.next()) {
        const QDate fechamento = treasury::TdmCaixaeBancos(db).UltimoFechamento(
            company, m.value(0).toInt(), m.value(1).toInt());
        if (fechamento.isValid() && fechamento >= db::toDate(m.value(2)))
            throw BaixaNaoCancelada(u"Fechamento Caixa e Bancos já efetuado ! Impossível"
                                    " cancelar (estornar) títulos !"_s);
    }
    m.finish();
    for (const LinhaLote &l : linhas) {
        if (!parcial(l))
            continue;
        const bool saldoPago =
            !db.scalar(u"SELECT DT_PAGTO FROM CR_PARCELAS WHERE"_s + kOndeParcela,
                       chaveSaldo(company, l))
                 .isNull();
        if (saldoPago)
            throw BaixaNaoCancelada(
                u"Não é possível cancelar a baixa pois desta parcela foi gerada uma baixa"
                " parcial e a mesma está paga. Estorne primeiro a parcela %1 do título %2!"_s
                    .arg(l.parcTransp)
                    .arg(l.titulo),
                true);
    }
    for (const LinhaLote &l : linhas)
        if (comissaoPaga(db, company, l))
            throw BaixaNaoCancelada(u"Estorno negado.Comissão paga"_s);
}

void estornaJurosDesconto(db::Database &db, int company, const LinhaLote &l,
                          const ParametrosJurosDesconto &par)
{
    if (par.despesasExtras <= 0)
        return;
    payables::TituloJurosDesconto t;
    t.company = company;
    t.branch = l.codFil;
    t.fornecedor = par.despesasExtras;
    t.titulo = l.titulo;
    t.serie = l.serie;
    t.tipoDocto = l.tipo;
    if (l.juros > 0 && par.contaJuros > 0 && !par.contaJurosTipo.isEmpty()) {
        t.negativo = true;
        t.valor = l.juros;
        t.natureza = u"JC"_s;
        t.tipo = par.contaJurosTipo;
        payables::EstornaTituloJurosDesconto(db, t);
    }
    if (l.desconto > 0 && par.contaDesconto > 0 && !par.contaDescontoTipo.isEmpty()) {
        t.negativo = false;
        t.valor = l.desconto;
        t.natureza = u"DC"_s;
        t.tipo = par.contaDescontoTipo;
        payables::EstornaTituloJurosDesconto(db, t);
    }
}

// An unpaid balance instalment goes, its commission back to the instalment it came from.
void excluiParcTransp(db::Database &db, int company, const LinhaLote &l)
{
    const QVariantList saldo = chaveSaldo(company, l);
    QSqlQuery q =
        db::lockRows(db, u"SELECT VR_COMISSAO, DT_PAGTO FROM CR_PARCELAS WHERE"_s + kOndeParcela,
                     saldo);
    if (!q.next() || !q.value(1).isNull())
        return;
    const QVariant comissao = q.value(0);
    q.finish();
    if (!comissao.isNull())
        db.write(u"UPDATE CR_PARCELAS SET VR_COMISSAO = ? WHERE"_s + kOndeParcela,
                 QVariantList{ArredondaValor(
                     db.scalar(u"SELECT COALESCE(VR_COMISSAO, 0) FROM CR_PARCELAS WHERE"_s +
                                   kOndeParcela,
                               chaveDe(company, l))
                             .toDouble() +
                         comissao.toDouble(),
                     2)} + chaveDe(company, l));
    db.write(u"DELETE FROM CR_PARCELAS WHERE"_s + kOndeParcela, saldo);
}

const QString kLigacaoDoLote =
    u" EXISTS (SELECT 1 FROM CR_RECEBIMENTO_PARCELAS R WHERE R.COD_EMP = L.COD_EMP AND"
    " R.COD_FIL = L.COD_FIL AND R.TITULO = L.TITULO_CR AND R.TIPO = L.TIPO AND"
    " R.SERIE = L.SERIE AND R.PARCELA = L.PARCELA AND R.LOTE = ?)"_s;

void desfazCheques(db::Database &db, int company, int lote)
{
    db.write(u"DELETE FROM TS_CHEQUE WHERE COD_EMP = ? AND CHEQUE_ID IN (SELECT L.CHEQUE_ID"
             " FROM TS_CHEQUE_TITULO_CR L WHERE L.COD_EMP = ? AND"_s +
                 kLigacaoDoLote + u")"_s,
             {company, company, lote});
    db.write(u"DELETE FROM TS_CHEQUE_TITULO_CR WHERE COD_EMP = ? AND CHEQUE_ID IN (SELECT"
             " L.CHEQUE_ID FROM TS_CHEQUE_TITULO_CR L WHERE L.COD_EMP = ? AND"_s +
                 kLigacaoDoLote + u")"_s,
             {company, company, lote});
}

// The instalment open again, with its order's payment date, title and boleto.
void reabreParcela(db::Database &db, int company, const LinhaLote &l,
                   const ParametrosJurosDesconto &par)
{
    db.write(u"UPDATE PV_PEDIDO SET DT_PG = NULL"_s + filtroPedido(db, l) + u" AND DT_BX IS NULL"_s,
             valoresPedido(company, l));
    db.write(u"UPDATE CR_PARCELAS SET DT_PAGTO = NULL, JUROS = 0, DESCONTO = 0, VR_PAGO = 0,"
             " SITUACAO = NULL WHERE"_s +
                 kOndeParcela,
             chaveDe(company, l));
    db.write(u"UPDATE CR_TITULO SET SITUACAO = 'A' WHERE COD_EMP = ? AND COD_DIV = ? AND"
             " TITULO = ? AND TIPO = ? AND SERIE = ?"_s,
             {company, l.codFil, l.titulo, l.tipo, l.serie});
    if (l.bolId > 0)
        db.write(u"UPDATE CB_BOLETOCOBRANCA SET VLR_PAGO = NULL, DT_CREDITO = NULL, FLAG = '0'"
                 " WHERE COD_EMP = ? AND NOSSONUMERO = ?"_s,
                 {company, l.bolId});
    if (l.desconto <= 0 || par.despesasExtras <= 0)
        return;
    const QVariantList pv{company, par.despesasExtras, l.titulo};
    QSqlQuery q = db::lockRows(db,
                               u"SELECT VR_TOTAL FROM CP_TITULOS WHERE COD_EMP = ? AND"
                               " COD_FORN = ? AND TITULO = ? AND TIPO_TITULO = 'PV'"_s,
                               pv);
    if (!q.next())
        return;
    const double total = ArredondaValor(q.value(0).toDouble() - l.desconto, 2);
    q.finish();
    const double desconto = ArredondaValor(l.desconto, 2);
    db.write(u"UPDATE CP_PARCELAS SET VR_PARCELA = VR_PARCELA - ? WHERE COD_EMPR = ? AND"
             " COD_FORN = ? AND COD_TITULO = ? AND TIPO = 'PV'"_s,
             QVariantList{desconto} + pv);
    if (total <= 0) {
        db.write(u"DELETE FROM CP_PARCELAS WHERE COD_EMPR = ? AND COD_FORN = ? AND"
                 " COD_TITULO = ? AND TIPO = 'PV'"_s,
                 pv);
        db.write(u"DELETE FROM CP_TITULOS WHERE COD_EMP = ? AND COD_FORN = ? AND TITULO = ?"
                 " AND TIPO_TITULO = 'PV'"_s,
                 pv);
    } else {
        db.write(u"UPDATE CP_TITULOS SET VR_TOTAL = ? WHERE COD_EMP = ? AND COD_FORN = ? AND"
                 " TITULO = ? AND TIPO_TITULO = 'PV'"_s,
                 QVariantList{total} + pv);
    }
}

} // namespace

void RegistraCancelamentoBaixaTitulo(db::Database &db, int company, int titulo, int idCanc,
                                     const QString &usuario, const QString &motivo,
                                     const QString &tipo, int codDiv, const QString &serie)
{
    SP_ERP_INSERE_BAIXA_CR_CANC(db, {.PCOD_EMP = company,
                                     .PCOD_DIV = codDiv,
                                     .PCOD_TITULO = titulo,
                                     .PTITULO_SERIE = serie,
                                     .PTITULO_TIPO = tipo,
                                     .PSEQ = idCanc,
                                     .PUSUARIO = usuario.trimmed(),
                                     .PMOTIVO = motivo.trimmed()});
}

void RegistraCancelamentoBaixaParcela(db::Database &db, int company, int titulo, int idCanc,
                                      const QString &tipo, int codDiv, const QString &serie,
                                      int parcela)
{
    SP_ERP_INSERE_BAIXA_PARC_CR_CANC(db, {.PCOD_EMP = company,
                                          .PCOD_DIV = codDiv,
                                          .PCOD_TITULO = titulo,
                                          .PTITULO_SERIE = serie,
                                          .PTITULO_TIPO = tipo,
                                          .PSEQ = idCanc,
                                          .PTITULO_PARCELA = parcela});
}

void RegistraCancelamentoRecebimentoParcelas(db::Database &db, int company, const QString &lote,
                                             int idCanc)
{
    SP_ERP_INSERE_CR_RECEBIMENTO_PARCELAS_CANC_BX(db, company, lote.toInt(), idCanc);
}

void RegistraCancelamentoRecebimentoPagtos(db::Database &db, int company, const QString &lote,
                                           int idCanc)
{
    SP_ERP_INSERE_CR_RECEBIMENTO_PAGTO_CANC_BX(db, company, lote.toInt(), idCanc);
}

int ObtemBolIdParcela(db::Database &db, int company, int titulo, const QString &tipo, int parcela,
                      int codDiv, const QString &serie)
{
    QSqlQuery q = db.exec(u"SELECT BOLID FROM CR_PARCELAS WHERE COD_EMP = ? AND TITULO = ? AND"
                          " TIPO = ? AND PARCELA = ? AND COD_DIV = ? AND SERIE = ?"_s,
                          {company, titulo, tipo.trimmed(), parcela, codDiv, serie});
    if (!q.next())
        return -1;
    return q.value(0).isNull() ? 0 : q.value(0).toInt();
}

QString RetornaDescricaoCliente(db::Database &db, const QString &chave, const QString &tipoNome,
                                int company, int codCli)
{
    if (chave != u"S"_s)
        return {};
    const std::optional<app::NomesCadastro> nomes = app::NomesCliente(db, company, codCli);
    if (!nomes)
        return {};
    const QString nome = (tipoNome == u"N"_s ? nomes->fantasia : nomes->razaoSocial).trimmed();
    return u"Cliente : "_s + QString::number(codCli) + u"-"_s + nome + u" - "_s;
}

bool TemDireitoCancelarBaixa(db::Database &db, int company, int user)
{
    return db.scalar(u"SELECT COUNT(*) FROM TUSUARIOS_MENU WHERE COD_EMPRESA = ? AND COD_USER = ?"
                     " AND "_s + app::sameTextCondition(u"SISTEMA"_s) +
                         u" AND MENU = 1 AND ITEM = 7"_s,
                     {company, user, u"Contas a Receber"_s})
               .toInt() > 0;
}

QString MensagemSemJustificativa()
{
    return u"Justificativa de Cancelamento(estorno) de baixa não informada. Processo abortado!"_s;
}

ResultadoCancelamento CancelaBaixaReceber(db::Database &db, const CancelamentoBaixa &c)
{
    ResultadoCancelamento r;
    db::Transaction tx(db);
    const LinhaLote digitada{c.codFil, c.titulo, c.tipo.trimmed(), c.serie.trimmed(), c.parcela};
    // Two workstations cancelling one settlement: the second waits here, then finds it open.
    QSqlQuery parcela = db::lockRows(
        db, u"SELECT DT_PAGTO, TIPOLIQ, PARC_TRANSP, JUROS, DESCONTO, BOLID FROM CR_PARCELAS WHERE"_s +
                kOndeParcela,
        chaveDe(c.company, digitada));
    if (!parcela.next() || parcela.value(0).isNull())
        throw BaixaNaoCancelada(u"A parcela %1 do título %2 não está baixada."_s.arg(c.parcela)
                                    .arg(c.titulo));
    LinhaLote sem = digitada;
    sem.tipoLiq = parcela.value(1).toString().trimmed();
    sem.parcTransp = parcela.value(2).toInt();
    sem.juros = parcela.value(3).toDouble();
    sem.desconto = parcela.value(4).toDouble();
    sem.bolId = parcela.value(5).toInt();
    parcela.finish();
    r.lote = db.scalar(u"SELECT MAX(LOTE) FROM CR_RECEBIMENTO_PARCELAS WHERE COD_EMP = ? AND"
                       " COD_FIL = ? AND TITULO = ? AND TIPO = ? AND SERIE = ? AND PARCELA = ?"_s,
                       chaveDe(c.company, digitada))
                 .toInt();
    const ParametrosJurosDesconto par = LeParametrosJurosDesconto(db, c.company);
    if (r.lote <= 0) {
        // Paid without a batch: reopened as it stands, no reason and no history.
        if (comissaoPaga(db, c.company, sem))
            r.avisos << u"Estorno negado.Comissão paga"_s;
        else
            reabreParcela(db, c.company, sem, par);
        tx.commit();
        return r;
    }
    QSqlQuery lote = db::lockRows(db,
                                  u"SELECT PARCELA FROM CR_RECEBIMENTO_PARCELAS WHERE COD_EMP = ?"
                                  " AND LOTE = ?"_s,
                                  {c.company, r.lote});
    lote.finish();
    const QList<LinhaLote> linhas = linhasDoLote(db, c.company, r.lote);
    verificaLote(db, c.company, r.lote, linhas);
    if (c.justificativa.trimmed().size() < 15)
        throw BaixaNaoCancelada(MensagemSemJustificativa());
    r.idCanc = app::ProximoCodigo(db, u"ID_CANC_BX"_s, u"CR_TITULO_CANC_BX"_s);
    RegistraCancelamentoBaixaTitulo(db, c.company, c.titulo, r.idCanc, c.usuario,
                                    c.justificativa, digitada.tipo, c.codFil, digitada.serie);
    RegistraCancelamentoBaixaParcela(db, c.company, c.titulo, r.idCanc, digitada.tipo, c.codFil,
                                     digitada.serie, c.parcela);
    for (const LinhaLote &l : linhas)
        estornaJurosDesconto(db, c.company, l, par);
    for (const LinhaLote &l : linhas)
        if (parcial(l))
            excluiParcTransp(db, c.company, l);
    const QString texto = QString::number(r.lote);
    desfazCheques(db, c.company, r.lote);
    RegistraCancelamentoRecebimentoParcelas(db, c.company, texto, r.idCanc);
    db.write(u"DELETE FROM CR_RECEBIMENTO_PARCELAS WHERE COD_EMP = ? AND LOTE = ?"_s,
             {c.company, r.lote});
    RegistraCancelamentoRecebimentoPagtos(db, c.company, texto, r.idCanc);
    db.write(u"DELETE FROM CR_RECEBIMENTO_PAGTO WHERE COD_EMP = ? AND LOTE = ?"_s,
             {c.company, r.lote});
    treasury::TdmCaixaeBancos(db).ExcluiMovimentosLote(c.company, 1, r.lote);
    for (const LinhaLote &l : linhas)
        reabreParcela(db, c.company, l, par);
    tx.commit();
    return r;
}

void SP_ERP_INSERE_CR_RECEBIMENTO_PARCELAS_CANC_BX(db::Database &db, int PCOD_EMP, int PLOTE,
                                                   int PID_CANC_BX)
{
    copiaLote(db, PCOD_EMP, PLOTE, PID_CANC_BX, u"CR_RECEBIMENTO_PARCELAS"_s,
              u"CR_RECEBIMENTO_PARCELAS_CANC_BX"_s, kColunasRecebimento, u"recebimentos"_s);
}

void SP_ERP_INSERE_CR_RECEBIMENTO_PAGTO_CANC_BX(db::Database &db, int PCOD_EMP, int PLOTE,
                                                int PID_CANC_BX)
{
    copiaLote(db, PCOD_EMP, PLOTE, PID_CANC_BX, u"CR_RECEBIMENTO_PAGTO"_s,
              u"CR_RECEBIMENTO_PAGTO_CANC_BX"_s,
              kColunasPagamento + u", NOME_CHEQUE, CPF_CNPJ_CHEQUE"_s, QString());
}

} // namespace tarvo::receivables
