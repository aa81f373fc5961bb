/*
 * Turns the ticked documents of a draft into a filled return, or into an answer saying why it
 * cannot go on. EscolheDocumentosDevolucao drives the helpers, which hand their results to one
 * another through the draft rather than by return value. The order counts: the selection is
 * checked and the coupon customer settled before items are loaded, and the totals and weights are
 * summed from the loaded items. A refusal part way leaves what was already filled in the draft
 * until the next attempt clears it.
 */
#include "invoicing/return_choice.h"

#include "framework/app/rights.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/row_set.h"
#include "invoicing/nota_por_numero.h"
#include "invoicing/return_items_loader.h"
#include "invoicing/return_search.h"

#include <QSet>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace tarvo::invoicing {

namespace {

// The flags stay false; a caller that wants more than the message sets them afterwards, as the
// empty selection does with marcaNotaSelecionada.
EscolhaDevolucao recusa(const QString &mensagem)
{
    EscolhaDevolucao e;
    e.aviso = AvisoDevolucao{mensagem};
    return e;
}

// One placeholder per key of an IN list: 3 gives "?,?,?". Callers pass the size of a selection
// already known not to be empty, since 0 would give an empty list.
QString marcas(qsizetype n)
{
    QStringList m;
    for (qsizetype i = 0; i < n; ++i)
        m << u"?"_s;
    return m.join(u',');
}

// One partner and one branch, first row against each later one.
std::optional<QString> conferePartes(const DevolucaoRascunho &d, const QList<int> &sel)
{
    // The selection must hold at least one index; EscolheDocumentosDevolucao refuses an empty one
    // before calling.
    const DocumentoDevolucao &primeiro = d.documentos[sel.first()];
    const QString parceiro = d.tipo == TipoNotaDevolucao::Entrada ? u"COD_FORN"_s : u"COD_CLI"_s;
    for (int i : sel) {
        const DocumentoDevolucao &doc = d.documentos[i];
        // Coupons skip the partner test here because clienteDosCupons compares their customers,
        // letting unidentified ones mix with a single identified one.
        if (!d.cupom() && doc.inteiro(parceiro) != primeiro.inteiro(parceiro))
            return d.tipo == TipoNotaDevolucao::Entrada
                       ? u"É impossível selecionar notas de diferentes Fornecedores!"_s
                       : u"É impossível selecionar notas de diferentes Clientes!"_s;
        // The header and coupon queries bind the first document's COD_DIV for the whole key list,
        // so a second branch in the selection would be read under the wrong one.
        if (doc.inteiro(u"COD_DIV"_s) != primeiro.inteiro(u"COD_DIV"_s))
            return u"É impossível selecionar notas de diferentes Filiais!"_s;
    }
    return std::nullopt;
}

// Entries look up a supplier, the other kinds a customer; nullopt means that no row has the code.
// The supplier query reads no address, so endereco, numero, bairro and cep stay empty for entries.
// Values are taken by position, so a column added in the middle of a SELECT shifts the ones after
// it.
std::optional<DestinatarioDevolucao> leDestinatario(db::Database &db, int company,
                                                    TipoNotaDevolucao tipo, int codigo)
{
    DestinatarioDevolucao r;
    if (tipo == TipoNotaDevolucao::Entrada) {
        QSqlQuery q = db.exec(u"SELECT COD_FORN, RAZAO_SOCIAL, FANTASIA, CNPJ, IE FROM TFORNECEDOR"
                              " WHERE COD_EMP = ? AND COD_FORN = ?"_s,
                              {company, codigo});
        if (!q.next())
            return std::nullopt;
        r.codigo = q.value(0).toInt();
        r.razaoSocial = q.value(1).toString().trimmed();
        r.nomeFantasia = q.value(2).toString().trimmed();
        r.cnpj = q.value(3).toString().trimmed();
        r.ie = q.value(4).toString().trimmed();
        return r;
    }
    QSqlQuery q = db.exec(u"SELECT COD_CLI, RAZAO_SOCIAL, NOME_FANTASIA, CNPJ, IE, ENDERECO, NUMERO,"
                          " BAIRRO, CEP FROM TCLIENTES WHERE COD_EMP = ? AND COD_CLI = ?"_s,
                          {company, codigo});
    if (!q.next())
        return std::nullopt;
    r.codigo = q.value(0).toInt();
    r.razaoSocial = q.value(1).toString().trimmed();
    r.nomeFantasia = q.value(2).toString().trimmed();
    r.cnpj = q.value(3).toString().trimmed();
    r.ie = q.value(4).toString().trimmed();
    r.endereco = q.value(5).toString().trimmed();
    r.numero = q.value(6).toString().trimmed();
    r.bairro = q.value(7).toString().trimmed();
    r.cep = q.value(8).toString().trimmed();
    return r;
}

// The coupons' customers (cdsAux_CadCli): 0 for the unidentified consumer.
void leClientesCupons(db::Database &db, int company, DevolucaoRascunho &d, const QList<int> &sel)
{
    // Bound in the order of the placeholders: company, branch, then one COD_PED for each mark that
    // marcas writes.
    QVariantList v{company, d.documentos[sel.first()].campo(u"COD_DIV"_s)};
    for (int i : sel)
        v << d.documentos[i].campo(u"COD_PED"_s);
    // The LEFT JOIN keeps a coupon whose customer has no row, and COALESCE turns that into 0. An
    // all-zero CNPJ and the codes 999999 and 999998 also become 0, so clienteDosCupons has one
    // value to test for "not identified".
    QSqlQuery q = db.exec(
        u"SELECT PP.COD_DIV, PP.COD_PED, CASE WHEN TC.CNPJ = '00000000000000'"
        " OR TC.COD_CLI IN (999999, 999998) THEN 0 ELSE COALESCE(TC.COD_CLI, 0) END AS SIT_CLI"
        " FROM PV_PEDIDO PP LEFT JOIN TCLIENTES TC ON TC.COD_EMP = PP.COD_EMP"
        " AND TC.COD_CLI = PP.COD_CLI WHERE PP.COD_EMP = ? AND PP.COD_DIV = ? AND PP.COD_PED IN ("_s +
            marcas(sel.size()) + u") ORDER BY PP.COD_PED"_s,
        v);
    d.clientesCupom.clear();
    while (q.next())
        d.clientesCupom.append({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt()});
}

// Writes the customer into each ticked coupon as well as into the draft: the effectuation reads
// COD_CLI_CUPOM from the document when it needs the partner.
void atribuiClienteCupons(DevolucaoRascunho &d, const QList<int> &sel,
                          const DestinatarioDevolucao &cliente)
{
    for (int i : sel) {
        d.documentos[i].campos[u"COD_CLI_CUPOM"_s] = cliente.codigo;
        d.documentos[i].campos[u"NOME_FANTASIA"_s] = cliente.nomeFantasia;
    }
    d.destinatario = cliente;
}

// Adds to d.totais without resetting it, so it relies on limpaItens having zeroed the figures.
// Issued invoices are summed from NF_LANC alone; entries also need their items loaded, because the
// ICMS base and value come from them.
void somaCabecalhos(db::Database &db, int company, DevolucaoRascunho &d, const QList<int> &sel)
{
    TotaisDevolucao &t = d.totais;
    QVariantList v{company, d.documentos[sel.first()].campo(u"COD_DIV"_s)};
    for (int i : sel)
        v << d.documentos[i].campo(d.campoChave());
    if (d.tipo == TipoNotaDevolucao::Emitida) {
        // The invoices by their keys (see EmpresaNotaPorChave).
        QSqlQuery q =
            db.exec(u"SELECT VR_LV_BASE_CALC_ICMS, VR_LV_ICMS, VR_PRODUTOS, VR_IPI,"
                    " VR_DESCONTO, VR_COFINS, VR_PIS, B_ICMS_SUB, VR_ICMS_SUB, DESP_ACESSOR,"
                    " VR_II, VR_FRETE, VR_SEGURO FROM NF_LANC WHERE "_s +
                        EmpresaNotaPorChave(db) + u" = ? AND "_s + FilialNotaPorChave(db) +
                        u" = ? AND COD_LANC IN ("_s +
                        marcas(sel.size()) + u")"_s,
                    v);
        // A null column converts to 0 and so adds nothing. The positions follow the SELECT list
        // above.
        while (q.next()) {
            t.baseIcms += q.value(0).toDouble(), t.vrIcms += q.value(1).toDouble();
            t.produtos += q.value(2).toDouble(), t.ipi += q.value(3).toDouble();
            t.desconto += q.value(4).toDouble(), t.cofins += q.value(5).toDouble();
            t.pis += q.value(6).toDouble(), t.baseSt += q.value(7).toDouble();
            t.vrSt += q.value(8).toDouble(), t.despAcess += q.value(9).toDouble();
            t.ii += q.value(10).toDouble(), t.frete += q.value(11).toDouble();
            t.seguro += q.value(12).toDouble();
        }
        for (int i : sel)
            t.vrNf += d.documentos[i].campo(u"VR_NF"_s).toDouble();
        return;
    }
    QSqlQuery q = db.exec(u"SELECT VLR_TOT_PRODUTOS, VLR_TOT_IPI, VR_DESCONTO, VR_COFINS, VR_PIS,"
                          " ST_BASE_ICMS, ST_VR_ICMS, VR_DESP_ACESSORIAS, VR_FRETE, VR_SEGURO"
                          " FROM CE_MOVIM WHERE COD_EMP = ? AND COD_DIV = ? AND LANC IN ("_s +
                              marcas(sel.size()) + u")"_s,
                          v);
    // CE_MOVIM supplies neither import tax nor own ICMS here: ii stays 0 for an entry, and the
    // ICMS pair is added from the items below.
    while (q.next()) {
        t.produtos += q.value(0).toDouble(), t.ipi += q.value(1).toDouble();
        t.desconto += q.value(2).toDouble(), t.cofins += q.value(3).toDouble();
        t.pis += q.value(4).toDouble(), t.baseSt += q.value(5).toDouble();
        t.vrSt += q.value(6).toDouble(), t.despAcess += q.value(7).toDouble();
        t.frete += q.value(8).toDouble(), t.seguro += q.value(9).toDouble();
    }
    for (int i : sel)
        t.vrNf += d.documentos[i].campo(u"VR_PRODUTOS"_s).toDouble();
    // An entry's ICMS is the items' booked figures.
    for (const ItemDevolucao &it : d.itens) {
        t.baseIcms += it.numero(u"VR_LV_BASE_CALC_ICMS"_s);
        t.vrIcms += it.numero(u"VR_LV_ICMS"_s);
    }
}

// Coupon figures come from the loaded items alone, with no header query. Insurance and import tax
// are not summed and stay 0.
void somaItensCupons(DevolucaoRascunho &d)
{
    TotaisDevolucao &t = d.totais;
    for (const ItemDevolucao &it : d.itens) {
        t.baseIcms += it.numero(u"BC_ICMS"_s), t.vrIcms += it.numero(u"VR_ICMS"_s);
        // The product value is rebuilt from the unit price and the quantity: 2 units at 10.50 add
        // 21.00.
        t.produtos += it.numero(u"VR_UNIT"_s) * it.numero(u"QTD"_s);
        t.ipi += it.numero(u"VR_IPI"_s), t.cofins += it.numero(u"VR_COFINS"_s);
        t.pis += it.numero(u"VR_PIS"_s), t.frete += it.numero(u"VR_FRETE"_s);
        t.despAcess += it.numero(u"DESP_ACESS"_s), t.baseSt += it.numero(u"BC_ICMS_ST"_s);
        t.vrSt += it.numero(u"VR_ICMS_ST"_s), t.desconto += it.numero(u"DESCONTO"_s);
    }
    // Worked out from the sums above, so it must follow the loop. Products 100, freight 10, IPI 5
    // and discount 15, with the rest 0, give 100. ICMS, PIS and COFINS are not added.
    t.vrNf = t.produtos + t.frete + t.ipi + t.despAcess + t.vrSt - t.desconto;
}

// Collects the distinct product codes first so that the products are fetched in one call, however
// many items share them. A product that is not returned gives an empty map and weighs 0.
void somaPesos(db::Database &db, int company, DevolucaoRascunho &d)
{
    QSet<int> codigos;
    for (const ItemDevolucao &it : d.itens)
        codigos.insert(it.valor(u"COD_PROD"_s).toInt());
    const QHash<int, QVariantMap> produtos = ProdutosDevolucao(db, company, codigos);
    for (const ItemDevolucao &it : d.itens) {
        const QVariantMap p = produtos.value(it.valor(u"COD_PROD"_s).toInt());
        const double qtd = it.numero(u"QTD"_s);
        // Rounded per item, before adding: two items of 3 units at 0.1234 add 0.370 each and give
        // 0.740, where rounding only the sum of 0.7404 could differ on longer lists.
        d.totais.pesoBruto += ArredondaValor(qtd * p.value(u"PESO_BRUTO"_s).toDouble(), 3);
        d.totais.pesoLiq += ArredondaValor(qtd * p.value(u"PESO_LIQ"_s).toDouble(), 3);
    }
}

// Invoices 101 and 102 give "101, 102"; coupon 55 of register 3 gives "55 Caixa: 3", as the
// coupon's number is shown together with its register.
QString listaNumeros(const DevolucaoRascunho &d, const QList<int> &sel)
{
    QStringList numeros;
    for (int i : sel) {
        const DocumentoDevolucao &doc = d.documentos[i];
        numeros << (d.cupom() ? doc.campo(u"NumVenPDV"_s).toString() + u" Caixa: "_s +
                                    doc.campo(u"COD_CAIXA"_s).toString()
                              : doc.campo(d.campoNumero()).toString());
    }
    return numeros.join(u", "_s);
}

// Coupons: the identified customer among them, or the one the clerk picked.
std::optional<EscolhaDevolucao> clienteDosCupons(db::Database &db, int company, int user,
                                                 DevolucaoRascunho &d, const QList<int> &sel,
                                                 std::optional<int> escolhido)
{
    // Has to come first: the loop below judges the list that this call refills.
    leClientesCupons(db, company, d, sel);
    int identificado = 0;
    // Zeros are skipped, so customers 0, 7, 0 settle on 7, while 7 and 9 are refused.
    for (const ClienteCupomDevolucao &c : d.clientesCupom) {
        if (c.codCli == 0)
            continue;
        if (identificado != 0 && c.codCli != identificado)
            return recusa(u"É impossível selecionar notas de diferentes Clientes!"_s);
        identificado = c.codCli;
    }
    // The clerk's pick counts only when no coupon names a customer; it cannot override an
    // identified one.
    if (identificado == 0 && escolhido && *escolhido > 0)
        identificado = *escolhido;
    // Not a refusal: no message is set, only the request for a customer. The caller is expected to
    // come back with clienteCupom filled, which starts the whole choice again.
    if (identificado == 0) {
        EscolhaDevolucao e;
        e.precisaCliente = true;
        e.podeCadastrarCliente = PodeCadastrarClienteDevolucao(db, company, user);
        return e;
    }
    const std::optional<DestinatarioDevolucao> cliente =
        leDestinatario(db, company, TipoNotaDevolucao::Cupom, identificado);
    // The code may come from the coupon or from the clerk, and either can lack a row for this
    // company.
    if (!cliente)
        return recusa(MensagemParceiroNaoEncontrado(TipoNotaDevolucao::Cupom));
    atribuiClienteCupons(d, sel, *cliente);
    // Here nullopt means "go on"; any value returned above ends the choice.
    return std::nullopt;
}

} // namespace

bool PodeCadastrarClienteDevolucao(db::Database &db, int company, int user)
{
    return app::UsuarioTemAcessoItemMenu(db, company, user, 1, 1, 6, u"PRINCIPAL"_s, u"S"_s);
}

QString MensagemSemCadastroCliente(const QString &apelido)
{
    return u"Cadastro de cliente necessário para emissão da NF! "_s + u"\r\r"_s + apelido +
           u" ,você não possui acesso à tela de Cadastro de Clientes. "_s + u'\r' +
           u"Realize a pesquisa do cliente desejado e, caso não encontre, contate um usuário com"
           " acesso ao Cadastro de Clientes. "_s;
}

QString PerguntaCadastroCliente()
{
    return u"Cadastro de cliente necessário para emissão da NF! "_s + u'\r' +
           u"Deseja realizar o cadastro do cliente? "_s;
}

// An answer with no message and no flag means that the draft is filled and the wizard may leave
// the page. Any other answer means the attempt stopped early and the draft is incomplete.
EscolhaDevolucao EscolheDocumentosDevolucao(db::Database &db, int company, int user,
                                            DevolucaoRascunho &d, std::optional<int> clienteCupom)
{
    // Every attempt starts from empty lists: a refused or repeated Next loads nothing twice.
    d.limpaItens();
    // These are positions in d.documentos, used down to the end of the method, so nothing in
    // between may add, remove or reorder documents.
    const QList<int> sel = d.selecionados();
    if (sel.isEmpty()) {
        EscolhaDevolucao e = recusa(u"Selecione ao menos uma nota para continuar o processo!"_s);
        e.marcaNotaSelecionada = true;
        return e;
    }
    if (const std::optional<QString> m = conferePartes(d, sel))
        return recusa(*m);
    // Settled before the loads, so a selection with two customers, or one still waiting for the
    // clerk, costs no item query.
    if (d.cupom()) {
        if (std::optional<EscolhaDevolucao> e =
                clienteDosCupons(db, company, user, d, sel, clienteCupom))
            return *e;
    }

    // Each document once, by its key.
    QSet<QPair<int, int>> carregados;
    // A document listed twice, say branch 1 with key 500 on two rows, would otherwise bring its
    // items in twice and double the sums made from them.
    for (int i : sel) {
        const DocumentoDevolucao &doc = d.documentos[i];
        const QPair<int, int> chave{doc.inteiro(u"COD_DIV"_s), doc.inteiro(d.campoChave())};
        if (carregados.contains(chave))
            continue;
        carregados.insert(chave);
        // The first message ends the attempt; items of earlier documents stay in the draft until
        // limpaItens runs on the next one.
        if (std::optional<AvisoDevolucao> aviso = PesquisaItensNF(db, company, d, i)) {
            EscolhaDevolucao e;
            e.aviso = aviso;
            return e;
        }
    }
    // The last load's check holds for that document only; the return's covers every item.
    QStringList situacoes;
    // With crtDivisao 1 or 2 the list stays empty and no item's SIT_TRIB reaches the test. This
    // comes after the loads because it needs the items of all the documents.
    if (d.crtDivisao != 1 && d.crtDivisao != 2)
        for (const ItemDevolucao &it : d.itens)
            situacoes << it.valor(u"SIT_TRIB"_s).toString().trimmed();
    d.possuiCSOSN = ContemCSOSN(situacoes);

    // Coupons already got their recipient from atribuiClienteCupons. For the other kinds the first
    // document speaks for all, since conferePartes has refused mixed partners.
    if (!d.cupom()) {
        const int parceiro = d.documentos[sel.first()].inteiro(
            d.tipo == TipoNotaDevolucao::Entrada ? u"COD_FORN"_s : u"COD_CLI"_s);
        const std::optional<DestinatarioDevolucao> r =
            leDestinatario(db, company, d.tipo, parceiro);
        if (!r)
            return recusa(MensagemParceiroNaoEncontrado(d.tipo));
        d.destinatario = *r;
    }
    d.obs = (d.cupom() ? u" Devolução referente ao Cupom: "_s
                       : u" Devolução referente a(s) NF(s): "_s) +
            listaNumeros(d, sel);
    // This road ends before the ticks and the weights: parcial stays as the loader left it, and
    // pesoBruto and pesoLiq are zero like the other figures.
    if (d.parcial) {
        // The clerk ticks the items; the figures follow the ticks.
        d.totais = TotaisDevolucao{};
        return {};
    }
    if (d.cupom())
        somaItensCupons(d);
    else
        somaCabecalhos(db, company, d, sel);
    // A full return ticks every item, because the effectuation sums and locks stock only for items
    // with parcial set.
    for (ItemDevolucao &it : d.itens)
        it.parcial = true;
    somaPesos(db, company, d);
    return {};
}

} // namespace tarvo::invoicing
