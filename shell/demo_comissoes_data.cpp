/*
 * Builds the commission data in three stages: titles with commission are saved and settled at
 * once, an unsettled title is saved for the representative, and the seller's record is completed
 * with the payment parameters. The title number returned by the save is what the settlement uses
 * to find its instalment. The same customer owes the unsettled title and is named in the seller's
 * parameters, and the supplier is created just before the seller is saved, because the seller's
 * record holds its code. Amounts come from the constants in the header.
 */
#include "shell/demo_comissoes_data.h"

#include "admin/cadastro_fornecedores.h"
#include "admin/cadastro_vendedores.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "receivables/baixa_receber.h"
#include "receivables/settlement_work_rows.h"
#include "receivables/titulo_manual.h"
#include "shell/demo_data.h"

#include <QDate>
#include <QSqlQuery>

namespace tarvo::shell {

using namespace Qt::StringLiterals;

namespace {

// A lookup that must succeed: no row or a NULL from MIN reads as 0, which is refused with the SQL
// in the message, so callers can use the code without checking it.
int codigo(db::Database &db, const QString &sql, const QVariantList &params)
{
    const int c = db.scalar(sql, params).toInt();
    if (c <= 0)
        throw Error(u"Cadastro de demonstração não encontrado: %1"_s.arg(sql));
    return c;
}

// A "DP" title of the customer of one instalment of `valor` with `comissao`, keyed through the
// titles' save; the title's number. A forecast ("P") issues no boleto.
int salvaTitulo(db::Database &db, const UsuarioDemo &who, int cliente, QVariant vendedor,
                double valor, double comissao, const QDate &vencimento,
                const QString &operacao = u"E"_s)
{
    const QDate hoje = QDate::currentDate();
    receivables::TituloReceber t;
    // The number goes in as 0 and the save returns the one to use. The series comes from the same
    // call as in baixaHoje; the two must agree, or the settlement would look for another title.
    t.chave = {.company = who.company, .codDiv = 1, .titulo = 0, .tipo = u"DP"_s,
               .serie = receivables::SerieTituloManual(u"DP"_s, QString())};
    t.codCli = cliente;
    t.data = hoje;
    t.valor = valor;
    t.codVend = std::move(vendedor);
    // The commission base is the whole value or nothing: 1000 with a commission of 50 has base
    // 1000, while the advance of 25 without commission has base 0. The same test picks the note
    // below.
    t.bcComissao = comissao > 0 ? valor : 0;
    t.vrComissao = comissao;
    t.obs = comissao > 0 ? u"VENDA COM COMISSAO"_s : u"ADIANTAMENTO AO REPRESENTANTE"_s;
    t.operacao = operacao;
    receivables::ParcelaTitulo p;
    p.parcela = 1;
    p.vrPar = valor;
    p.vrComissao = comissao;
    p.dtVecto = vencimento;
    // The instalment is checked before anything is written; an empty text means it is accepted.
    if (const QString r = receivables::RecusaParcelaTitulo(p, hoje); !r.isEmpty())
        throw Error(r);
    return receivables::GravaTituloReceber(db, t, {p}, who.name, who.user);
}

// The title's instalment settled today in cash, with its discount or interest.
void baixaHoje(db::Database &db, const UsuarioDemo &who, int titulo, const ComissaoDemo &c,
               int dinheiro)
{
    const QDate hoje = QDate::currentDate();
    const QString serie = receivables::SerieTituloManual(u"DP"_s, QString());
    receivables::ParcelaBaixa b;
    b.codFil = 1;
    b.titulo = titulo;
    b.tipo = u"DP"_s;
    b.serie = serie;
    b.parcela = 1;
    b.dataPagto = hoje;
    b.juros = c.juros;
    b.desconto = c.desconto;
    // Discount lowers and interest raises what is paid: 1000 - 20 + 0 = 980 for the first title,
    // 300 - 0 + 6 = 306 for the second.
    b.valorPago = c.parcela - c.desconto + c.juros;
    b.tipoLiq = u"LIQ.TOT"_s;
    // One past the last number found for this title. The type and branch are read from b itself,
    // so they must be set before this call.
    b.parcTransp =
        receivables::ObtemUltimaParcela(db, who.company, titulo, b.tipo, b.codFil, serie) + 1;
    receivables::PagamentoBaixa pg;
    pg.codFpg = dinheiro;
    // The single cash payment equals the instalment's paid value, so nothing is left over between
    // the two lists given to the settlement.
    pg.valorPago = b.valorPago;
    pg.dtPagto = hoje;
    pg.dtMovto = hoje;
    pg.usuario = who.nickname;
    receivables::GravaBaixaReceber(db, {who.company, who.nickname, who.name}, {b}, {pg}, {});
}

// The representative the commission title is owed to, through the suppliers register.
int salvaFornecedorRepresentante(db::Database &db, const UsuarioDemo &who)
{
    admin::CadastroFornecedor f;
    f.razaoSocial = u"LUCIA REPRESENTACOES FICTICIA ME"_s;
    f.fantasia = QString::fromUtf16(DemoCommissionSupplier);
    f.cnpj = u"91425000000199"_s;
    f.ie = u"110042490114"_s;
    f.endereco = u"RUA DOS REPRESENTANTES DEMO"_s;
    f.numero = u"12"_s;
    f.bairro = u"CENTRO"_s;
    f.cep = u"01001000"_s;
    // The city is looked up within SP so that it agrees with the state set below.
    f.cidade = codigo(db, u"SELECT MIN(COD_CID) FROM TCIDADES WHERE COD_EMP = ? AND UF = 'SP'"_s,
                      {who.company});
    f.uf = u"SP"_s;
    f.cpg = codigo(db, u"SELECT MIN(COD_PAGTO) FROM TCPG WHERE COD_EMP = ? AND"
                       " DESCRICAO = 'À VISTA DEMO'"_s,
                   {who.company});
    return admin::GravaFornecedorCadastro(db, f, who.company, {who.user, who.name});
}

// The seller as stored, with the commission payment's parameters, saved through its register.
void salvaParametrosVendedor(db::Database &db, const UsuarioDemo &who, int cliente,
                             int fornecedor, int dinheiro)
{
    // The save takes a whole seller record, so the stored values are read first and carried over.
    // A field left out here would reach the save with its default value instead of the stored one.
    QSqlQuery q = db.exec(u"SELECT NOME, COM1, COD_SUP_VDA, COD_LSTPRC, ATIVO, HAB_PDA, ID_PDA,"
                          " HAB_VERBACOMERCIAL, VLR_LIM_NEG_VB, EMAIL, BALCAO"
                          " FROM VD_VENDEDOR WHERE COD_EMP = ? AND COD_VEND = ?"_s,
                          {who.company, DemoCommissionSeller});
    if (!q.next())
        throw Error(u"Vendedor de demonstração não encontrado."_s);
    admin::CadastroVendedor v;
    v.codVend = DemoCommissionSeller;
    v.nome = q.value(0).toString();
    v.com1 = q.value(1).toDouble();
    v.codSupVda = q.value(2).toInt();
    v.codLstPrc = q.value(3).toString();
    v.ativo = q.value(4).toString();
    // Anything other than S, NULL included, becomes N, so the flag is one of the two letters. The
    // other two flags are treated alike.
    v.habPda = q.value(5).toString() == u"S"_s ? u"S"_s : u"N"_s;
    v.idPda = q.value(6).toString();
    v.habVerbaComercial = q.value(7).toString() == u"S"_s ? u"S"_s : u"N"_s;
    v.vlrLimNegVb = q.value(8).toDouble();
    v.email = q.value(9).toString();
    v.balcao = q.value(10).toString() == u"S"_s ? u"S"_s : u"N"_s;
    q.finish();
    // From here on come the new payment parameters; the fields above only repeat what was stored.
    v.codCliPgtoCom = cliente;
    v.fpgBaixaCr = dinheiro;
    v.codFornPgtoCom = fornecedor;
    v.codDivPadCp = 1;
    v.tipoTitCp = u"CM"_s;
    v.serieTitCp = u"U"_s;
    v.especieTitCp = u"COM"_s;
    // This is a payment term from TCPG, while fpgBaixaCr and fpgBaixaCp hold a payment form from
    // PV_FPG. The codes belong to different tables and must not be exchanged.
    v.fpgLanctoCp = codigo(db, u"SELECT MIN(COD_PAGTO) FROM TCPG WHERE COD_EMP = ? AND"
                               " DESCRICAO = 'À VISTA DEMO'"_s,
                           {who.company});
    v.fpgBaixaCp = dinheiro;
    admin::GravaVendedor(db, v, who.company, {who.user, who.name}, QString());
}

} // namespace

void PreencheComissoesDemonstracao(db::Database &db, const UsuarioDemo &who)
{
    // The payment form and both customers are resolved before the first title is saved, so a
    // missing one stops the work with nothing written here.
    const int dinheiro = codigo(
        db, u"SELECT COD_FPG FROM PV_FPG WHERE COD_EMP = ? AND DESCRICAO = 'DINHEIRO'"_s,
        {who.company});
    const int comprador = codigo(db, u"SELECT COD_CLI FROM TCLIENTES WHERE COD_EMP = ? AND"
                                     " NOME_FANTASIA = 'EMPORIO SAO JORGE'"_s,
                                 {who.company});
    const int representante = codigo(db, u"SELECT COD_CLI FROM TCLIENTES WHERE COD_EMP = ? AND"
                                         " NOME_FANTASIA = 'JOAO DA SILVA'"_s,
                                     {who.company});
    const QDate hoje = QDate::currentDate();
    // Each title of one instalment, settled whole: no open instalment of the seller's waits
    // for a boleto.
    for (const ComissaoDemo &c : DemoSettledCommissions)
        baixaHoje(db, who,
                  salvaTitulo(db, who, comprador, DemoCommissionSeller, c.parcela, c.comissao,
                              hoje),
                  c, dinheiro);
    // An advance the representative owes, deducted when the commission is paid; a forecast, so
    // the boleto emission leaves it out.
    salvaTitulo(db, who, representante, QVariant(), DemoCommissionDeduction, 0, hoje.addDays(10),
                u"P"_s);
    // The supplier's save runs first, as an argument, and its code goes into the seller's
    // parameters.
    salvaParametrosVendedor(db, who, representante, salvaFornecedorRepresentante(db, who),
                            dinheiro);
}

} // namespace tarvo::shell
