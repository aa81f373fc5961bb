#include "receivables/baixa_receber.h"

#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/core/validators.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/index_lead.h"
#include "framework/db/row_lock.h"
#include "framework/db/row_set.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"
#include "payables/titulo_juros_desconto.h"
#include "receivables/contadores_receber.h"
#include "receivables/passo_baixa.h"
#include "treasury/cheques.h"
#include "treasury/livro_caixa.h"
#include "treasury/tdm_caixa_e_bancos.h"

#include <QSqlQuery>

#include <type_traits>

namespace tarvo::receivables {

namespace {

using namespace Qt::StringLiterals;

QVariant nuloSeZero(int v)
{
    return v == 0 ? QVariant() : QVariant(v);
}

QVariant nuloSeZero(double v)
{
    return EmCentavos(v) == 0 ? QVariant() : QVariant(v);
}

QVariant nuloSeVazio(const QString &s)
{
    return s.trimmed().isEmpty() ? QVariant() : QVariant(s);
}

QVariant nuloSeVazio(const QDate &d)
{
    return d.isValid() ? QVariant(d.startOfDay()) : QVariant();
}

QVariant origemOuNulo(const QString &origem)
{
    return origem == u"Null"_s || origem.trimmed().isEmpty() ? QVariant() : QVariant(origem);
}

// What the caller passed, null or not, as the routine's field.
template <typename T>
std::optional<T> opcional(const QVariant &v)
{
    if (v.isNull())
        return std::nullopt;
    if constexpr (std::is_same_v<T, QDateTime>)
        return db::toDateTime(v);
    else if constexpr (std::is_same_v<T, QDate>)
        return db::toDate(v);
    else
        return v.value<T>();
}

int empresaDe(std::optional<int> PCOD_EMP)
{
    return PCOD_EMP ? *PCOD_EMP : db::currentCompany();
}

// A value the caller may leave out, written as null then.
template <typename T>
QVariant ouNulo(const std::optional<T> &v)
{
    return v ? QVariant::fromValue(*v) : QVariant();
}

// The order of an order's or an invoice's title is paid (PV_PEDIDO.DT_PG, the date the
// commission reports on settlement read) once the title has no open instalment left; the
// settlement's cancellation clears it again, finding the order the same way. The title's row is
// locked first: of two settlements of its last instalments the second sees the first's.
void marcaPedidoPago(db::Database &db, const SP_ERP_BAIXARTITULOCR_Args &a)
{
    const QString tipo = a.PTITTIP.trimmed();
    if (tipo != u"PD"_s && tipo != u"NF"_s)
        return;
    const QVariantList titulo{a.PEMPCOD, a.PFILIAL, a.PTITNUM, a.PTITTIP, a.PSERIE};
    const QString onde =
        u" WHERE COD_EMP = ? AND COD_DIV = ? AND TITULO = ? AND TIPO = ? AND SERIE = ?"_s;
    db::lockRows(db, u"SELECT SITUACAO FROM CR_TITULO"_s + onde, titulo).finish();
    // The open ones counted over the title's own instalments, found by its number (see
    // SP_ERP_BAIXARTITULOCR): with the open date in the filter (and a LIMIT) PostgreSQL walked
    // every open instalment of the company by its date.
    if (db.scalar(u"SELECT COUNT(CASE WHEN DT_PAGTO IS NULL THEN 1 END) FROM CR_PARCELAS WHERE "_s +
                      db::columnLeadingNoIndex(db, u"COD_EMP"_s) +
                      u" = ? AND COD_DIV = ? AND TITULO = ? AND TIPO = ? AND SERIE = ?"_s,
                  titulo)
            .toInt() > 0)
        return;
    // The order by its number or its invoice's, the company an expression on PostgreSQL: never
    // analysed, an index led by the company (the unpaid orders' empty paid date, stored once)
    // is as cheap as the key and shallower, and each title paid off walked all its orders.
    const QString empresa = db::columnLeadingNoIndex(db, u"COD_EMP"_s);
    if (tipo == u"PD"_s)
        db.write(u"UPDATE PV_PEDIDO SET DT_PG = ? WHERE "_s + empresa +
                     u" = ? AND COD_PED = ? AND SERIE = ? AND DT_PG IS NULL"_s,
                 {a.PPRCDATPAG, a.PEMPCOD, a.PTITNUM, a.PSERIE});
    else
        db.write(u"UPDATE PV_PEDIDO SET DT_PG = ? WHERE "_s + empresa +
                     u" = ? AND NF = ? AND COD_FIL_NF = ? AND SERIE = ? AND DT_PG IS NULL"_s,
                 {a.PPRCDATPAG, a.PEMPCOD, a.PTITNUM, a.PFILIAL, a.PSERIE});
}

// The instalment settled with the paid values; a partial settlement carries its balance to a new
// instalment PARC_TRANSP due on DT_VENCTO_TRANSP with its share of the commission.
} // namespace

void SP_ERP_BAIXARTITULOCR(db::Database &db, const SP_ERP_BAIXARTITULOCR_Args &args)
{
    db::Transaction tx(db);
    const QVariantList chave{args.PEMPCOD, args.PFILIAL, args.PTITNUM,
                             args.PTITTIP, args.PSERIE,  args.PPRCNUM};
    // By the instalment's number, the company an expression on PostgreSQL: never analysed, every
    // index led by the company cost alike for the key, and the one taken (its payment date or
    // its boleto before the title) walked all the company's instalments for each one settled.
    const QString onde = u" WHERE "_s + db::columnLeadingNoIndex(db, u"COD_EMP"_s) +
                         u" = ? AND COD_DIV = ? AND TITULO = ? AND TIPO = ? AND SERIE = ? AND"
                         " PARCELA = ?"_s;
    QSqlQuery q = db::lockRows(
        db, u"SELECT DT_PAGTO, VR_PAR, VR_COMISSAO, DT_VECTO_ORIG FROM CR_PARCELAS"_s + onde,
        chave);
    if (!q.next())
        throw Error(u"Parcela %1/%2 do título %3 não encontrada."_s.arg(
            chave[5].toString(), chave[3].toString().trimmed(), chave[2].toString()));
    if (!q.value(0).isNull())
        throw Error(u"Parcela %1 do título %2 já liquidada."_s.arg(chave[5].toString(),
                                                                   chave[2].toString()));
    const double vrPar = q.value(1).toDouble();
    const double comissao = q.value(2).toDouble();
    q.finish();
    const QString tipoLiq = args.PTIPOLIQ.trimmed();
    const double saldo = args.PVR_SALDO;
    const int parcTransp = args.PPARC_TRANSP;
    const bool parcial =
        !tipoLiq.isEmpty() && tipoLiq != u"LIQ.TOT"_s && EmCentavos(saldo) != 0 && parcTransp > 0;
    const double parteComissao =
        parcial && vrPar != 0 ? ArredondaValor(comissao * saldo / vrPar, 2) : 0;
    const QDateTime vencto = args.PDT_VENCTO_TRANSP;
    db.write(u"UPDATE CR_PARCELAS SET DT_PAGTO = ?, JUROS = ?, DESCONTO = ?, VR_PAGO = ?,"
             " TIPOLIQ = ?, VR_SALDO = ?, DT_VENCTO_TRANSP = ?, PARC_TRANSP = ?,"
             " VR_COMISSAO = ?"_s +
                 onde,
             QVariantList{args.PPRCDATPAG,
                          ArredondaValor(args.PPRCVLRJUR, 2),
                          ArredondaValor(args.PPRCVLRDSC, 2),
                          ArredondaValor(args.PPRCVLRPAG, 2),
                          nuloSeVazio(tipoLiq), parcial ? QVariant(saldo) : QVariant(),
                          parcial ? QVariant(vencto) : QVariant(),
                          parcial ? QVariant(parcTransp) : QVariant(),
                          ArredondaValor(comissao - parteComissao, 2)} +
                 chave);
    if (!parcial) {
        marcaPedidoPago(db, args);
        tx.commit();
        return;
    }
    // The balance instalment copies the instalment's collection data, not its payment.
    db.write(u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA, DT_VECTO,"
             " DT_VECTO_ORIG, VR_PAR, SITUACAO, VR_COMISSAO, BANCOB, CARCOB)"
             " SELECT COD_EMP, COD_DIV, TITULO, TIPO, SERIE, ?, ?, ?, ?, SITUACAO, ?, BANCOB,"
             " CARCOB FROM CR_PARCELAS"_s +
                 onde,
             QVariantList{parcTransp, vencto, vencto, ArredondaValor(saldo, 2), parteComissao} +
                 chave);
    tx.commit();
}

void SP_ERP_INCCR_RECEBIMENTO_PARCELAS(db::Database &db,
                                       const SP_ERP_INCCR_RECEBIMENTO_PARCELAS_Args &args)
{
    db::Transaction tx(db);
    db.write(
        u"INSERT INTO CR_RECEBIMENTO_PARCELAS (COD_EMP, COD_FIL, TITULO, TIPO, SERIE, PARCELA,"
        " LOTE, ROMID, ROMORIG, TIPOLIQ, VR_SALDO, DT_VENCTO_TRANSP, PARC_TRANSP)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
        {args.PCOD_EMP, args.PCOD_FIL, args.PTITULO, args.PTIPO, args.PSERIE, args.PPRCNUM,
         args.PLOTE, ouNulo(args.PROMID), ouNulo(args.PROMORIG), ouNulo(args.PTIPOLIQ),
         ouNulo(args.PVR_SALDO), ouNulo(args.DT_VENCTO_TRANSP), ouNulo(args.PARC_TRANSP)});
    tx.commit();
}

void SP_ERP_INCCR_RECEBIMENTO_PAGTO(db::Database &db,
                                    const SP_ERP_INCCR_RECEBIMENTO_PAGTO_Args &args)
{
    db::Transaction tx(db);
    db.write(
        u"INSERT INTO CR_RECEBIMENTO_PAGTO (COD_EMP, LOTE, SEQ, COD_FPG, VALOR_PAGO, DATA_PAGTO,"
        " DATA_MOVTO, USUARIO, CMC7, COD_BAN, AGENCIA, CONTA_CORRENTE, NUM_CHEQ, ROMID, ROMORIG,"
        " NOME_CHEQUE, CPF_CNPJ_CHEQUE)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
        {empresaDe(args.PCOD_EMP), args.PLOTE, args.PSEQ, args.PCOD_FPG, args.PVALOR_PAGO,
         ouNulo(args.PDATA_PAGTO), ouNulo(args.PDATA_MOVTO), args.PUSUARIO.left(30), args.PCMC7,
         args.PCOD_BAN, args.PAGENCIA, args.PCONTA_CORRENTE, args.PNUM_CHEQ, ouNulo(args.PROMID),
         ouNulo(args.PROMORIG), ouNulo(args.PNOME_CHEQUE), ouNulo(args.PCPF_CNPJ_CHEQUE)});
    tx.commit();
}

// The trip's receipt batch payments become the settlement batch's, carrying the trip.
namespace {

void copiaPagamentosViagem(db::Database &db, std::optional<int> PCOD_EMP, int PLOTE_CR,
                           const QString &PUSUARIO, int PROMID, std::optional<QDate> PDT_MOVTO,
                           int loteViagem, const QString &tabela, const QString &origem,
                           const QString &colunasCheque)
{
    db::Transaction tx(db);
    db.write(
        u"INSERT INTO CR_RECEBIMENTO_PAGTO (COD_EMP, LOTE, SEQ, COD_FPG, VALOR_PAGO, DATA_PAGTO,"
        " DATA_MOVTO, USUARIO, CMC7, COD_BAN, AGENCIA, CONTA_CORRENTE, NUM_CHEQ, ROMID, ROMORIG,"
        " NOME_CHEQUE, CPF_CNPJ_CHEQUE)"
        " SELECT COD_EMP, ?, SEQ, COD_FPG, VALOR_PAGO, DATA_PAGTO, COALESCE(?, DATA_MOVTO), ?,"
        " CMC7, COD_BAN, AGENCIA, CONTA_CORRENTE, NUM_CHEQ, ?, '"_s +
            origem + u"', "_s + colunasCheque + u" FROM "_s + tabela +
            u" WHERE COD_EMP = ? AND LOTE = ?"_s,
        {PLOTE_CR, ouNulo(PDT_MOVTO), PUSUARIO.left(30), PROMID, empresaDe(PCOD_EMP), loteViagem});
    tx.commit();
}

} // namespace

void SP_ERP_INCRECEBTO_ROMCARGA(db::Database &db, const SP_ERP_INCRECEBTO_ROMCARGA_Args &args)
{
    copiaPagamentosViagem(db, args.PCOD_EMP, args.PLOTE_CR, args.PUSUARIO, args.PROMID,
                          args.PDT_MOVTO, args.PLOTE_LG, u"LG_RECEBIMENTO_PAGTO"_s, u"0"_s,
                          u"NOME_CHEQ, CNPJCPF_CHEQ"_s);
}

void SP_ERP_INCRECEBTO_ROMCOB(db::Database &db, const SP_ERP_INCRECEBTO_ROMCOB_Args &args)
{
    copiaPagamentosViagem(db, args.PCOD_EMP, args.PLOTE_CR, args.PUSUARIO, args.PROMID,
                          args.PDT_MOVTO, args.PLOTE_CB, u"CR_ROMANEIO_PAGTO"_s, u"1"_s,
                          u"NULL, NULL"_s);
}

ParametrosJurosDesconto LeParametrosJurosDesconto(db::Database &db, int company)
{
    ParametrosJurosDesconto p;
    p.despesasExtras =
        db.scalar(u"SELECT DESPESAS_EXTRAS FROM TPARAMETROS WHERE COD_EMP = ?"_s, {company})
            .toInt();
    QSqlQuery q = db.exec(u"SELECT CONTA_RESULTADO_JUROS_COB, CONTA_RESULTADO_JUROS_COB_TIPO,"
                          " CONTA_RESULTADO_DESC_CONC, CONTA_RESULTADO_DESC_CONC_TIPO"
                          " FROM CR_PARAMETROS"_s);
    if (q.next()) {
        p.contaJuros = q.value(0).toInt();
        p.contaJurosTipo = q.value(1).toString().trimmed();
        p.contaDesconto = q.value(2).toInt();
        p.contaDescontoTipo = q.value(3).toString().trimmed();
    }
    return p;
}

namespace {

void lancaJurosDesconto(db::Database &db, const UsuarioBaixa &u, const ParametrosJurosDesconto &par,
                        const ParcelaBaixa &p)
{
    if (par.despesasExtras <= 0)
        return;
    payables::TituloJurosDesconto t;
    t.company = u.company;
    t.branch = p.codFil;
    t.fornecedor = par.despesasExtras;
    t.titulo = p.titulo;
    t.data = p.dataPagto;
    t.serie = p.serie;
    t.tipoDocto = p.tipo;
    t.usuario = u.nome;
    if (p.juros > 0 && par.contaJuros > 0 && !par.contaJurosTipo.isEmpty()) {
        t.negativo = true;
        t.valor = p.juros;
        t.natureza = u"JC"_s;
        t.tipo = par.contaJurosTipo;
        t.contaResultado = par.contaJuros;
        payables::GeraTituloJurosDesconto(db, t);
    }
    if (p.desconto > 0 && par.contaDesconto > 0 && !par.contaDescontoTipo.isEmpty()) {
        t.negativo = false;
        t.valor = p.desconto;
        t.natureza = u"DC"_s;
        t.tipo = par.contaDescontoTipo;
        t.contaResultado = par.contaDesconto;
        payables::GeraTituloJurosDesconto(db, t);
    }
}

double incluiPagamentos(db::Database &db, int company, int lote,
                        const QList<PagamentoBaixa> &pagamentos, const OpcoesBaixa &o)
{
    const bool temPagamento =
        !db.scalar(u"SELECT 1 FROM CR_RECEBIMENTO_PAGTO WHERE COD_EMP = ? AND LOTE = ?"
                   " LIMIT 1"_s,
                   {company, lote})
             .isNull();
    if (temPagamento)
        return 0;
    double soma = 0;
    int seq = 0;
    for (const PagamentoBaixa &p : pagamentos) {
        IncluiPagamentoRecebimento(db, company, lote, ++seq, p, o.romId, o.origem);
        soma += p.valorPago;
    }
    return ArredondaValor(soma, 2);
}

// Mode "1": the holder's movement (and its counterpart's) for the batch's payments.
void lancaCaixa(db::Database &db, const UsuarioBaixa &u, int lote, double soma,
                const QList<PagamentoBaixa> &pagamentos, const OpcoesBaixa &o, ResultadoBaixa &r)
{
    treasury::TdmCaixaeBancos cx(db);
    r.codBaixa = u"BXI"_s + QString::number(ObtemCodigoBaixa(db, u.company));
    const auto conta = cx.Conta(u.company, o.conta);
    if (!conta)
        throw Error(u"Conta %1 do Caixa e Bancos não encontrada."_s.arg(o.conta));
    const auto portador = cx.Portador(u.company, o.portador);
    if (!portador)
        throw Error(u"Portador %1 do Caixa e Bancos não encontrado."_s.arg(o.portador));
    const PagamentoBaixa ultimo = pagamentos.isEmpty() ? PagamentoBaixa() : pagamentos.last();
    treasury::MovimentoCaixa m;
    m.codEmp = u.company;
    m.codFil = portador->codFil;
    m.codPort = o.portador;
    m.codCta = conta->codCta;
    m.data =
        (cx.Parametros(u.company, portador->codFil).dtIntegracao != 0 ? ultimo.dtPagto : ultimo.dtMovto).startOfDay();
    m.vrMovim = soma;
    m.debCred = conta->debCred;
    m.usuarioCad = u.nome;
    m.dtHoraCad = QDateTime::currentDateTime();
    m.historico = o.historico;
    m.tipoIntegracao = 1;
    m.loteIntegracao = lote;
    m.codBaixa = r.codBaixa;
    std::optional<treasury::ContrapartidaCaixa> contrapartida;
    if (o.contrapartida >= 1) {
        if (!cx.Portador(u.company, o.contrapartida))
            throw Error(u"Portador %1 do Caixa e Bancos não encontrado."_s.arg(o.contrapartida));
        contrapartida = treasury::ContrapartidaCaixa{o.contrapartida, QString()};
    }
    const treasury::LancamentoGravado g = treasury::GravaLancamentoCaixa(db, m, contrapartida);
    r.seqMovimento = g.seq;
    if (g.seqContrapartida)
        r.seqContrapartida = *g.seqContrapartida;
    db.write(u"UPDATE CR_RECEBIMENTO_PAGTO SET INT_CX = 'S', SEQ_LANCTO_CXABCO = ?,"
             " COD_BAIXA = ? WHERE COD_EMP = ? AND LOTE = ?"_s,
             {r.seqMovimento, r.codBaixa, u.company, lote});
}

// Mode "3": the caller's cash entry exists; the batch's payments take the holder's bank data.
void marcaCaixaExistente(db::Database &db, const UsuarioBaixa &u, int lote, const OpcoesBaixa &o,
                         ResultadoBaixa &r)
{
    const auto portador = treasury::TdmCaixaeBancos(db).Portador(u.company, o.portador);
    r.codBaixa = u"BXI"_s + QString::number(ObtemCodigoBaixa(db, u.company));
    // The holder keeps its bank as text ("001"); the payment's column is a number.
    bool numero = false;
    const int banco = portador ? portador->codBan.toString().trimmed().toInt(&numero) : 0;
    db.write(u"UPDATE CR_RECEBIMENTO_PAGTO SET INT_CX = 'S', COD_BAN = ?, AGENCIA = ?,"
             " CONTA_CORRENTE = ?, COD_BAIXA = ? WHERE COD_EMP = ? AND LOTE = ?"_s,
             {numero ? QVariant(banco) : QVariant(),
              portador ? QVariant(portador->agencia) : QVariant(),
              portador ? QVariant(portador->cc) : QVariant(), r.codBaixa, u.company, lote});
}

void fechaGrupoViagem(db::Database &db, const UsuarioBaixa &u, const ParcelaBaixa &ultima,
                      int loteRom, int lote, const OpcoesBaixa &o)
{
    IncluiPagamentosRomaneio(db, u.company, o.origem, loteRom, lote, o.dataMovto, o.romId,
                             u.apelido);
    if (o.registraCheques)
        RegistraChequesRecebimento(db, u.company, ultima, lote, o.dataMovto);
}

} // namespace

int ObtemLoteRecebimento(db::Database &db, int company)
{
    return SP_ERP_ALTPARAMETROLOTECR(db, company).PLOTECR;
}

void BaixaTituloReceber(db::Database &db, int company, const ParcelaBaixa &p,
                        const QVariant &formaPagto, const QString &usuario)
{
    passoBaixa(u"Erro ao Baixar o Título no Contas a Receber ! \nMensagem Original :"_s, [&] {
        SP_ERP_BAIXARTITULOCR_Args sp;
        sp.PEMPCOD = company;
        sp.PTITNUM = p.titulo;
        sp.PTITTIP = p.tipo;
        sp.PPRCNUM = p.parcela;
        sp.PPRCDATPAG = db::toDateTime(nuloSeVazio(p.dataPagto));
        sp.PPRCVLRJUR = p.juros;
        sp.PPRCVLRDSC = p.desconto;
        sp.PPRCVLRPAG = p.valorPago;
        sp.PFRMPAG = formaPagto.toInt();
        sp.PUSUARIO = usuario;
        sp.PTIPOLIQ = p.tipoLiq.trimmed().isEmpty() ? QString() : p.tipoLiq;
        sp.PVR_SALDO = nuloSeZero(p.vrSaldo).toDouble();
        sp.PDT_VENCTO_TRANSP = db::toDateTime(nuloSeVazio(p.dtVenctoTransp));
        sp.PPARC_TRANSP = p.parcTransp;
        sp.PSERIE = p.serie;
        sp.PFILIAL = p.codFil;
        SP_ERP_BAIXARTITULOCR(db, sp);
    });
}

void IncluiParcelaRecebimento(db::Database &db, int company, const ParcelaBaixa &p, int lote,
                              int romId, const QString &origem)
{
    passoBaixa(u"Erro ao Incluir as Parcelas do Recebimento ! \nMensagem Original :"_s, [&] {
        SP_ERP_INCCR_RECEBIMENTO_PARCELAS_Args sp;
        sp.PCOD_EMP = company;
        sp.PCOD_FIL = p.codFil;
        sp.PTITULO = p.titulo;
        sp.PTIPO = p.tipo;
        sp.PLOTE = lote;
        sp.PROMID = opcional<int>(nuloSeZero(romId));
        sp.PROMORIG = opcional<QString>(origemOuNulo(origem));
        sp.PPRCNUM = p.parcela;
        sp.PTIPOLIQ = opcional<QString>(nuloSeVazio(p.tipoLiq));
        sp.PVR_SALDO = opcional<double>(nuloSeZero(p.vrSaldo));
        sp.DT_VENCTO_TRANSP = opcional<QDateTime>(nuloSeVazio(p.dtVenctoTransp));
        sp.PARC_TRANSP = opcional<int>(nuloSeZero(p.parcTransp));
        sp.PSERIE = p.serie;
        SP_ERP_INCCR_RECEBIMENTO_PARCELAS(db, sp);
    });
}

void IncluiPagamentoRecebimento(db::Database &db, int company, int lote, int seq,
                                const PagamentoBaixa &p, int romId, const QString &origem)
{
    passoBaixa(
        u"Erro ao Incluir os pagamentos das parcelas do recebimento ! \nMensagem Original :"_s,
        [&] {
            SP_ERP_INCCR_RECEBIMENTO_PAGTO_Args sp;
            sp.PCOD_EMP = company;
            sp.PLOTE = lote;
            sp.PSEQ = seq;
            sp.PCOD_FPG = p.codFpg;
            sp.PVALOR_PAGO = p.valorPago;
            sp.PDATA_PAGTO = opcional<QDate>(nuloSeVazio(p.dtPagto));
            sp.PDATA_MOVTO = opcional<QDate>(nuloSeVazio(p.dtMovto));
            sp.PUSUARIO = p.usuario;
            sp.PCMC7 = p.cmc7;
            sp.PCOD_BAN = p.codBan;
            sp.PAGENCIA = p.agencia;
            sp.PCONTA_CORRENTE = p.contaCorrente;
            sp.PNUM_CHEQ = p.numCheq;
            sp.PROMID = opcional<int>(nuloSeZero(romId));
            sp.PROMORIG = opcional<QString>(origemOuNulo(origem));
            sp.PNOME_CHEQUE = opcional<QString>(nuloSeVazio(p.nomeCheque));
            sp.PCPF_CNPJ_CHEQUE = opcional<QString>(nuloSeVazio(p.cpfCnpjCheque));
            SP_ERP_INCCR_RECEBIMENTO_PAGTO(db, sp);
        });
}

void IncluiPagamentosRomaneio(db::Database &db, int company, const QString &origem, int loteRom,
                              int loteCr, const QDate &dataMovto, int romId, const QString &usuario)
{
    const bool carga = origem == u"0"_s;
    if (!carga && origem != u"1"_s)
        return;
    passoBaixa(u"Erro ao gravar pagamentos dos recebimentos por Romaneio (Carga ou Cobrança) !\n"
               "Mensagem Original : "_s,
               [&] {
                   const std::optional<QDate> movto = opcional<QDate>(nuloSeVazio(dataMovto));
                   if (carga)
                       SP_ERP_INCRECEBTO_ROMCARGA(db, {.PCOD_EMP = company,
                                                       .PLOTE_CR = loteCr,
                                                       .PUSUARIO = usuario,
                                                       .PROMID = romId,
                                                       .PDT_MOVTO = movto,
                                                       .PLOTE_LG = loteRom});
                   else
                       SP_ERP_INCRECEBTO_ROMCOB(db, {.PCOD_EMP = company,
                                                     .PLOTE_CR = loteCr,
                                                     .PUSUARIO = usuario,
                                                     .PROMID = romId,
                                                     .PDT_MOVTO = movto,
                                                     .PLOTE_CB = loteRom});
               });
}

void RegistraChequesRecebimento(db::Database &db, int company, const ParcelaBaixa &p, int lote,
                                const QDate &dataMovto)
{
    passoBaixa(u"Erro ao Gravar os Cheques das Parcelas\nMensagem Original : "_s, [&] {
        const QVariant filial = db.scalar(
            u"SELECT COD_FIL FROM CR_RECEBIMENTO_PARCELAS WHERE COD_EMP = ? AND TITULO = ? AND"
            " TIPO = ? AND PARCELA = ? AND COD_FIL = ? AND SERIE = ? AND LOTE = ?"_s,
            {company, p.titulo, p.tipo, p.parcela, p.codFil, p.serie, lote});
        if (filial.isNull())
            return;
        QSqlQuery q = db.exec(
            u"SELECT G.VALOR_PAGO, G.DATA_PAGTO, G.DATA_MOVTO, G.CMC7, G.COD_BAN, G.AGENCIA,"
            " G.CONTA_CORRENTE, G.NUM_CHEQ, G.NOME_CHEQUE, G.CPF_CNPJ_CHEQUE"
            " FROM CR_RECEBIMENTO_PAGTO G JOIN PV_FPG F ON F.COD_EMP = G.COD_EMP AND"
            " F.COD_FPG = G.COD_FPG WHERE G.COD_EMP = ? AND G.LOTE = ? AND F.CHEQUE = 'S'"
            " ORDER BY G.SEQ"_s,
            {company, lote});
        const db::RowSet cheques = db::RowSet::fromQuery(q);
        for (const QVariantList &c : cheques.rows) {
            const int id = passoBaixa(
                u"Erro ao obter o id do cheque no parametro Mensagem Original : "_s,
                [&] { return treasury::ProximoChequeId(db, company); });
            const QString cmc7 = c[3].toString().trimmed();
            QString banco = c[4].toString(), agencia = c[5].toString(), conta = c[6].toString(),
                    numero = c[7].toString();
            if (!cmc7.isEmpty() && !cmc7.contains(u'.')) {
                QString digito;
                SeparaCMC7(cmc7, banco, agencia, conta, digito, numero);
            }
            const int codBan = banco.trimmed().toInt();
            db.write(u"INSERT INTO TS_CHEQUE (CHEQUE_ID, COD_EMP, COD_FIL, COD_BAN, AGENCIA,"
                     " CONTA_CORRENTE, NUM_CHEQ, VALOR_CHEQ, DATA_PAGTO, DATA_MOVTO, STATUS, OBS,"
                     " CMC7, NOME_CHEQUE, CPF_CHEQUE)"
                     " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '0', NULL, ?, ?, ?)"_s,
                     {id, company, filial, u"%1"_s.arg(codBan, 3, 10, QChar(u'0')),
                      agencia.trimmed(), conta.trimmed(), numero.trimmed(), c[0],
                      c[1].isNull() ? QVariant() : QVariant(db::toDateTime(c[1])),
                      dataMovto.isValid()
                          ? QVariant(dataMovto.startOfDay())
                          : (c[2].isNull() ? QVariant() : QVariant(db::toDateTime(c[2]))),
                      nuloSeVazio(cmc7), c[8], c[9]});
            db.write(u"INSERT INTO TS_CHEQUE_TITULO_CR (CHEQUE_ID, COD_EMP, COD_FIL, TITULO_CR,"
                     " TIPO, PARCELA, SERIE) SELECT ?, COD_EMP, COD_FIL, TITULO, TIPO, PARCELA,"
                     " SERIE FROM CR_RECEBIMENTO_PARCELAS WHERE COD_EMP = ? AND LOTE = ?"_s,
                     {id, company, lote});
        }
    });
}

ResultadoBaixa GravaBaixaReceber(db::Database &db, const UsuarioBaixa &usuario,
                                 const QList<ParcelaBaixa> &parcelas,
                                 const QList<PagamentoBaixa> &pagamentos, const OpcoesBaixa &o)
{
    ResultadoBaixa r;
    if (parcelas.isEmpty())
        return r;
    // The title's lock taken to mark its order paid may cross another desk's: run again.
    db::runWithRetries(db, [&] {
        r = {};
        db::Transaction tx(db);
        const int company = usuario.company;
        const ParametrosJurosDesconto par = LeParametrosJurosDesconto(db, company);
        int lote = ObtemLoteRecebimento(db, company);
        r.lotes << lote;
        int loteRom = parcelas.first().lote;
        for (qsizetype i = 0; i < parcelas.size(); ++i) {
            const ParcelaBaixa &p = parcelas[i];
            if (o.modo == u"2"_s && p.lote != loteRom) {
                fechaGrupoViagem(db, usuario, parcelas[i - 1], loteRom, lote, o);
                lote = ObtemLoteRecebimento(db, company);
                r.lotes << lote;
                loteRom = p.lote;
            }
            BaixaTituloReceber(db, company, p, QVariant(), usuario.apelido);
            IncluiParcelaRecebimento(db, company, p, lote, o.romId, o.origem);
            lancaJurosDesconto(db, usuario, par, p);
        }
        if (o.modo == u"1"_s) {
            const double soma = incluiPagamentos(db, company, lote, pagamentos, o);
            if (o.portador > 0)
                lancaCaixa(db, usuario, lote, soma, pagamentos, o, r);
            if (o.registraCheques)
                RegistraChequesRecebimento(db, company, parcelas.first(), lote, o.dataMovto);
        } else if (o.modo == u"3"_s) {
            incluiPagamentos(db, company, lote, pagamentos, o);
            if (o.portador > 0)
                marcaCaixaExistente(db, usuario, lote, o, r);
            if (o.registraCheques)
                RegistraChequesRecebimento(db, company, parcelas.first(), lote, o.dataMovto);
        } else if (o.modo == u"2"_s) {
            fechaGrupoViagem(db, usuario, parcelas.last(), loteRom, lote, o);
        }
        tx.commit();
    });
    return r;
}

QList<ParcelaBaixa> ParcelasDaBaixa(db::Dataset &d)
{
    QList<ParcelaBaixa> out;
    for (d.First(); !d.Eof(); d.Next()) {
        const auto f = [&d](const char *n) -> db::Field & {
            return d.FieldByName(QString::fromLatin1(n));
        };
        ParcelaBaixa p;
        p.codFil = f("Cod_Fil").AsInteger();
        p.titulo = f("Titulo").AsInteger();
        p.tipo = f("Tipo").AsString().trimmed();
        p.serie = f("SERIE").AsString().trimmed();
        p.parcela = f("Parcela").AsInteger();
        p.lote = f("Lote").AsInteger();
        p.dataPagto = f("DataPagto").AsDate();
        p.juros = f("Juros").AsFloat();
        p.desconto = f("Desconto").AsFloat();
        p.valorPago = f("ValorPago").AsFloat();
        p.tipoLiq = f("TIPOLIQ").AsString().trimmed();
        p.vrSaldo = f("VR_SALDO").AsFloat();
        p.dtVenctoTransp = f("DT_VENCTO_TRANSP").AsDate();
        p.parcTransp = f("PARC_TRANSP").AsInteger();
        out << p;
    }
    d.First();
    return out;
}

QList<PagamentoBaixa> PagamentosDaBaixa(db::Dataset &d)
{
    QList<PagamentoBaixa> out;
    for (d.First(); !d.Eof(); d.Next()) {
        const auto f = [&d](const char *n) -> db::Field & {
            return d.FieldByName(QString::fromLatin1(n));
        };
        PagamentoBaixa p;
        p.codFpg = f("Cod_Fpg").AsInteger();
        p.valorPago = f("Valor_Pago").AsFloat();
        p.dtPagto = f("Dt_Pagto").AsDate();
        p.dtMovto = f("Dt_Movto").AsDate();
        p.usuario = f("Usuario").AsString();
        p.cmc7 = f("CMC7").AsString();
        p.codBan = f("COD_BAN").IsNull() ? QVariant() : QVariant(f("COD_BAN").AsInteger());
        p.agencia = f("AGENCIA").AsString();
        p.contaCorrente = f("CONTA_CORRENTE").AsString();
        p.numCheq = f("NUM_CHEQ").AsString();
        p.nomeCheque = f("NOME_CHEQUE").AsString();
        p.cpfCnpjCheque = f("CPF_CNPJ_CHEQUE").AsString();
        out << p;
    }
    d.First();
    return out;
}

} // namespace tarvo::receivables
