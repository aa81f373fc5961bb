/*
 * Produces the Accera exchange files in two steps. Reading fills a LinhasAccera with the rows of
 * one file kind, through a query function for each kind; writing turns those rows into a
 * semicolon-separated file with a header, the details and a closing record. Both steps run as jobs
 * and report failures by exception, with the row named when a detail cannot be written. Stock is
 * the exception to the split: its rows carry only branch and product, and the daily balances are
 * read while the file is built.
 */
#include "integrations/accera_arquivos.h"

#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "integrations/accera_parametros.h"
#include "integrations/vendas_fabricante.h"
#include "stock/stock_balance_routines.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>

namespace tarvo::integrations {

using namespace Qt::StringLiterals;
using T = TipoArquivoAccera;

namespace {

constexpr QChar kSep = u';';

// A NULL column converts to an empty string, so callers need no test of their own.
QString texto(const QSqlQuery &q, int coluna)
{
    return q.value(coluna).toString().trimmed();
}

// Builds the placeholders of an IN list: 3 gives "(?,?,?)". Zero would give "()", so callers
// return early on an empty list.
QString marcas(qsizetype n)
{
    return u"("_s + QStringList(n, u"?"_s).join(u',') + u")"_s;
}

// 15 March 2026 becomes 20260315. An invalid date becomes an empty string, which is why the
// product and customer records test theirs first.
QString data(const QDate &d)
{
    return d.toString(u"yyyyMMdd"_s);
}

// The value's own text in the regional form: decimal comma, no trailing zeros (12, 0,5).
QString geral(double valor, int largura)
{
    const QString t = QString::number(valor, 'g', 15).replace(u'.', u',');
    // Too long a number is refused rather than shortened, since dropping characters would change
    // its value.
    if (t.size() > largura)
        throw Error(u"O valor %1 não cabe em %2 caracteres."_s.arg(t).arg(largura));
    return t;
}

// Puts the hint about the row before the original message, which is kept for diagnosis.
QString erroLinha(const QString &verifique, const std::exception &e)
{
    return u"Erro na geração do arquivo. "_s + verifique + u". Msg Org: "_s +
           QString::fromUtf8(e.what());
}

// Returns code and CNPJ of the requested branches that exist, in code order; unknown codes simply
// drop out.
QList<QPair<int, QString>> filiais(db::Database &db, int empresa, const QList<int> &codigos)
{
    QList<QPair<int, QString>> out;
    if (codigos.isEmpty())
        return out;
    // The values must follow the placeholders: company first, then one per branch.
    QVariantList v{empresa};
    for (int c : codigos)
        v << c;
    QSqlQuery q = db.exec(u"SELECT COD_DIV, CNPJ FROM TDIVISAO WHERE COD_EMP = ? AND COD_DIV IN "_s +
                              marcas(codigos.size()) + u" ORDER BY COD_DIV"_s,
                          v);
    while (q.next())
        out.append({q.value(0).toInt(), texto(q, 1)});
    return out;
}

QString cnpjFabricante(db::Database &db, int empresa, int fabricante)
{
    return db.scalar(u"SELECT CNPJ FROM CE_FABRICANTE WHERE COD_EMP = ? AND COD_FABRIC = ?"_s,
                     {empresa, fabricante})
        .toString()
        .trimmed();
}

// Text for the transaction type in the sales record. A movement in none of the four lists gets an
// empty field instead of stopping the file.
QString tipoTransacao(ListaTipoMovto lista)
{
    switch (lista) {
    case ListaTipoMovto::Venda:
        return u"VENDA"_s;
    case ListaTipoMovto::Bonificacao:
        return u"BONIF"_s;
    case ListaTipoMovto::Devolucao:
        return u"DEVOL"_s;
    case ListaTipoMovto::Transferencia:
        return u"TRANSF"_s;
    case ListaTipoMovto::Nenhuma:
        break;
    }
    return QString();
}

} // namespace

// True only when all four lists are blank; a single configured type makes it false.
bool ParametrosAccera::semTiposMovto() const
{
    return TIPO_MOVTO_VENDA.isEmpty() && TIPO_MOVTO_BONIFICACAO.isEmpty()
           && TIPO_MOVTO_DEVOLUCAO.isEmpty() && TIPO_MOVTO_TRANSFERENCIA.isEmpty();
}

// The order of the arguments tells the lists apart, as all four are plain strings.
app::ListasTiposMovimento ParametrosAccera::tiposMovto() const
{
    return app::MontaListasTiposMovimento(TIPO_MOVTO_VENDA, TIPO_MOVTO_BONIFICACAO,
                                          TIPO_MOVTO_DEVOLUCAO, TIPO_MOVTO_TRANSFERENCIA);
}

// Reads the company's parameters by column position, so the SELECT list and the assignments below
// must change together.
ParametrosAccera LeParametrosAccera(db::Database &db, int empresa)
{
    ParametrosAccera p;
    QSqlQuery q = db.exec(u"SELECT TIPO_MOVTO_VENDA, TIPO_MOVTO_BONIFICACAO, TIPO_MOVTO_DEVOLUCAO,"
                          " TIPO_MOVTO_TRANSFERENCIA, PARAM_INT_CLI, PARAM_ENV_PRODS,"
                          " PARAM_DESTACA_CLI, PARAM_USA_CAMPO_LIVRE, IDENT_CAMPO_LIVRE,"
                          " CAMPO_LIVRE_DEMAISMOVIM FROM VD_PARAM_ACCERA WHERE COD_EMP = ?"_s,
                          {empresa});
    // A company without a row gets the default parameters, with no error.
    if (!q.next())
        return p;
    p.TIPO_MOVTO_VENDA = texto(q, 0);
    p.TIPO_MOVTO_BONIFICACAO = texto(q, 1);
    p.TIPO_MOVTO_DEVOLUCAO = texto(q, 2);
    p.TIPO_MOVTO_TRANSFERENCIA = texto(q, 3);
    p.PARAM_INT_CLI = texto(q, 4);
    p.PARAM_ENV_PRODS = texto(q, 5);
    p.PARAM_DESTACA_CLI = texto(q, 6);
    p.PARAM_USA_CAMPO_LIVRE = texto(q, 7);
    p.IDENT_CAMPO_LIVRE = texto(q, 8);
    p.CAMPO_LIVRE_DEMAISMOVIM = texto(q, 9);
    return p;
}

// Makers enabled for this integration, each as code, hyphen and description, sorted by
// description.
QStringList FabricantesAccera(db::Database &db, int empresa)
{
    QSqlQuery q = db.exec(u"SELECT COD_FABRIC, DESCRICAO FROM CE_FABRICANTE WHERE COD_EMP = ?"
                          " AND HAB_PARA_INTG_ACCERA = 'S' ORDER BY DESCRICAO"_s,
                          {empresa});
    QStringList out;
    while (q.next())
        out << q.value(0).toString() + u"-"_s + texto(q, 1);
    return out;
}

QString CnpjMatrizAccera(db::Database &db, int empresa)
{
    // MIN reduces the result to one value when more than one branch is marked as head office.
    return db.scalar(u"SELECT MIN(CNPJ) FROM TDIVISAO WHERE COD_EMP = ? AND MATRIZ = 'S'"_s,
                     {empresa})
        .toString()
        .trimmed();
}

// The kind indexes the prefix table, so the table must keep the order of the enumeration. With the
// first prefix, 15 March 2026 gives ACC_CADPROD_20260315.
QString NomeArquivoAccera(TipoArquivoAccera tipo, const QDate &hoje)
{
    static const char *const kPrefixos[] = {"ACC_CADPROD_", "ACC_CADSITE_", "ACC_POSESTQ_",
                                            "ACC_SELLOUT_", "ACC_PDVS_"};
    return QLatin1StringView(kPrefixos[int(tipo)]) + data(hoje);
}

// Drops the decimals towards zero, without rounding: 12.9 gives 12 and -12.9 gives -12. The limit
// of 15 characters includes the minus sign.
QString InteiroAccera(double valor)
{
    const QString t = QString::number(qint64(std::trunc(valor)));
    if (t.size() > 15)
        throw Error(u"O valor %1 não cabe em 15 caracteres."_s.arg(t));
    return t;
}

// Reads one maker's products with their descriptions. PCOD_ENV_PRODS equal to 1 keeps only those
// without a deactivation date; any other value sends them all, and ATIVO tells them apart.
QList<ProdutoAccera> PRC_ERP_CONS_PRODUTOS_ACCERA(db::Database &db, int PCOD_EMP,
                                                  int PCOD_ENV_PRODS, int PCOD_FABRIC)
{
    QSqlQuery f = db.exec(u"SELECT CNPJ, DESCRICAO FROM CE_FABRICANTE WHERE COD_EMP = ?"
                          " AND COD_FABRIC = ?"_s,
                          {PCOD_EMP, PCOD_FABRIC});
    // If the maker is not found, its CNPJ and name stay empty and the products are still read.
    const bool temFabricante = f.next();
    const QString cnpj = temFabricante ? texto(f, 0) : QString();
    const QString nome = temFabricante ? texto(f, 1) : QString();
    // The small registers joined by key; the products through the maker index.
    QSqlQuery q = db.exec(
        u"SELECT P.COD_PROD, P.DESCRICAO, P.GRUPO, G.DESCRICAO, P.CLASSE, C.DESCRICAO, P.MARCA,"
        " M.DESCRICAO, P.PROCODBAR, E.DESCRICAO, P.UNID, P.PE_QTD, P.DT_DESATIVACAO,"
        " P.DT_CADASTRO FROM CE_PRODUTOS P"
        " LEFT JOIN CE_GRUPOS G ON G.COD_EMP = P.COD_EMP AND G.COD_GRUPO = P.GRUPO"
        " LEFT JOIN CE_CLASSES C ON C.COD_EMP = P.COD_EMP AND C.COD_CLASSES = P.CLASSE"
        " LEFT JOIN CE_MARCAS M ON M.COD_EMP = P.COD_EMP AND M.COD_MARCAS = P.MARCA"
        " LEFT JOIN CE_EMBALAGEM E ON E.COD_EMP = P.COD_EMP AND E.COD_EMB = P.COD_EMB"
        " WHERE P.COD_EMP = ? AND P.FABRICANTE = ?%1"_s.arg(
            PCOD_ENV_PRODS == 1 ? u" AND P.DT_DESATIVACAO IS NULL"_s : QString()),
        {PCOD_EMP, PCOD_FABRIC});
    QList<ProdutoAccera> out;
    // The left joins keep a product whose group, class, brand or packaging is missing; just the
    // description is left empty.
    while (q.next()) {
        ProdutoAccera p;
        p.TIPO_REG = u"D"_s;
        p.COD_FABRIC = cnpj;
        p.DESC_FABRI = nome;
        p.COD_PROD = q.value(0).toInt();
        p.DESC_PROD = texto(q, 1);
        p.COD_GRUPO = texto(q, 2);
        p.DESC_GRUPO = texto(q, 3);
        p.COD_FAMILIA = texto(q, 4);
        p.DESC_FAMILIA = texto(q, 5);
        p.COD_SUBFAMILIA = texto(q, 6);
        p.DESC_SUBFAMILIA = texto(q, 7);
        p.NUM_CODBAR = texto(q, 8);
        // The bar code type is filled only when there is a bar code.
        p.TIPO_COD_BARRAS = p.NUM_CODBAR.isEmpty() ? QString() : u"E"_s;
        p.DESC_EMB = texto(q, 9);
        p.UNID = texto(q, 10);
        // A NULL quantity counts as 1, while a stored zero stays zero.
        p.VOL_EMB_VEND = q.value(11).isNull() ? 1.0 : q.value(11).toDouble();
        p.ATIVO = q.value(12).isNull() ? u"S"_s : u"N"_s;
        p.DT_CADASTRO = q.value(13).toDateTime();
        out << p;
    }
    // Sorted here: an ORDER BY would lead the engine to the key index over the whole company.
    std::sort(out.begin(), out.end(), [](const ProdutoAccera &a, const ProdutoAccera &b) {
        return a.COD_PROD < b.COD_PROD;
    });
    return out;
}

// One row per requested branch, in code order, each with the fixed status A.
QList<CdLojaAccera> PRC_ERP_CONS_CDLOJA_ACCERA(db::Database &db, int PCOD_EMP,
                                               const QList<int> &PCOD_DIV)
{
    QList<CdLojaAccera> out;
    // Without this test the statement would end in an empty IN list.
    if (PCOD_DIV.isEmpty())
        return out;
    QVariantList v{PCOD_EMP};
    for (int c : PCOD_DIV)
        v << c;
    QSqlQuery q = db.exec(u"SELECT CNPJ, RAZAO_SOCIAL, UF, CIDADE, BAIRRO, CEP FROM TDIVISAO"
                          " WHERE COD_EMP = ? AND COD_DIV IN "_s +
                              marcas(PCOD_DIV.size()) + u" ORDER BY COD_DIV"_s,
                          v);
    while (q.next())
        out << CdLojaAccera{u"D"_s,      texto(q, 0), texto(q, 1), texto(q, 2),
                            texto(q, 3), texto(q, 4), texto(q, 5), u"A"_s};
    return out;
}

// Pairs each branch with each active product: 2 branches and 3 products give 6 rows. No balance is
// read here; the hidden branch and product codes in the row let the writer look it up later.
QList<EstoqueAccera> PRC_ERP_CONS_ESTOQUES_ACCERA(db::Database &db, int PCOD_EMP,
                                                  const QList<int> &PCOD_DIV, int PCOD_FABRIC)
{
    QList<EstoqueAccera> out;
    const QList<QPair<int, QString>> lojas = filiais(db, PCOD_EMP, PCOD_DIV);
    if (lojas.isEmpty())
        return out;
    const QString fornecedor = cnpjFabricante(db, PCOD_EMP, PCOD_FABRIC);
    QSqlQuery q = db.exec(u"SELECT COD_PROD, PROCODBAR FROM CE_PRODUTOS WHERE COD_EMP = ?"
                          " AND FABRICANTE = ? AND DT_DESATIVACAO IS NULL"_s,
                          {PCOD_EMP, PCOD_FABRIC});
    QList<QPair<int, QString>> produtos;
    while (q.next())
        produtos.append({q.value(0).toInt(), texto(q, 1)});
    // Pairs compare by their first member, so this orders the products by code.
    std::sort(produtos.begin(), produtos.end());
    for (const auto &[filial, cnpj] : lojas)
        for (const auto &[codigo, barras] : produtos)
            out << EstoqueAccera{u"D"_s,     cnpj,      fornecedor, barras,
                                 QString(),  QString(), u"PROPRIO"_s, filial, codigo};
    return out;
}

// Turns the maker's sale items into rows, one per item. The movement lists serve twice: together
// they select the items, and separately they classify each one.
QList<VendaAccera> PRC_ERP_CONS_VENDAS_ACCERA(db::Database &db, int PCOD_EMP,
                                              const QList<int> &PCOD_DIV, QDate PDATA_INI,
                                              QDate PDATA_FIM,
                                              const app::ListasTiposMovimento &PTIPOS_MOVTO,
                                              const QString &PDESTACA_CLI, int PCOD_FABRIC,
                                              const ParametrosAccera &campoLivre)
{
    const VendasFabricante vendas = VendasDoFabricante(db, {.empresa = PCOD_EMP,
                                                            .filiais = PCOD_DIV,
                                                            .inicio = PDATA_INI,
                                                            .fim = PDATA_FIM,
                                                            .fabricante = PCOD_FABRIC,
                                                            .tiposMovto = PTIPOS_MOVTO.todos,
                                                            .porPedidos = false});
    // Collects each customer once, so their data is read in a single call instead of once per
    // item.
    QSet<int> codigos;
    for (const ItemVendaFabricante &i : vendas.itens)
        codigos.insert(i.cliente);
    const QHash<int, ClienteFabricante> clientes =
        ClientesFabricante(db, PCOD_EMP, QList<int>(codigos.begin(), codigos.end()));
    const bool usaCampoLivre = campoLivre.PARAM_USA_CAMPO_LIVRE == u"S";
    // Maps movement type to its free field text. Entries without a type are skipped, and if a type
    // repeats the last one read wins.
    QHash<int, QString> porTipo;
    if (usaCampoLivre)
        for (const CampoLivreAccera &c : LeCamposLivresAccera(db, PCOD_EMP))
            if (c.tipo)
                porTipo.insert(*c.tipo, c.campoLivre);
    const bool destaca = PDESTACA_CLI.trimmed() == u"S";
    QList<VendaAccera> out;
    for (const ItemVendaFabricante &i : vendas.itens) {
        const ListaTipoMovto lista = ListaDoTipoMovto(PTIPOS_MOVTO, i.tipoMovto);
        // Returns are sent as negative: 3 units with a total of 50 and a discount of 5 give -3 and
        // -45.
        const double sinal = lista == ListaTipoMovto::Devolucao ? -1 : 1;
        // A customer that was not found yields a default record, so the sale is still sent.
        const ClienteFabricante c = clientes.value(i.cliente);
        VendaAccera v;
        v.TIPO_REG = u"D"_s;
        v.COD_CDLOJA = vendas.cnpjFiliais.value(i.filial);
        v.FABRIC_CNPJ = vendas.cnpjFabricante;
        v.COD_BAR = vendas.produtos.value(i.produto).ean;
        v.QTD = sinal * i.qtd;
        v.VL_LIQ_TOT = sinal * ArredondaValor(i.total - i.desconto, 2);
        v.MOEDA = u"BRL"_s;
        v.NF = i.documento;
        v.DT_EMISSAO = i.data;
        v.TIPO_TRANS = tipoTransacao(lista);
        v.CFOP = i.cfop;
        // Only the fields that identify the customer depend on this choice; the activity and the
        // salesman are sent either way.
        if (destaca) {
            // An identifier of 11 characters is marked 2; any other length, including an empty
            // one, is marked 1.
            v.TIPO_IDENT_PDV = c.cnpj.size() == 11 ? u"2"_s : u"1"_s;
            v.IDENT_PDV = c.cnpj;
            v.RAZAO_SOCIAL = c.razaoSocial;
            v.CEP = c.cep;
        }
        v.CLASS_PDV = c.atividade;
        v.VENDEDOR = c.nomeVendedor;
        if (usaCampoLivre) {
            v.IDENT_CAMPO_LIVRE = campoLivre.IDENT_CAMPO_LIVRE;
            // A movement type without a text of its own falls back to the general one.
            v.CAMPO_LIVRE = porTipo.value(i.tipoMovto, campoLivre.CAMPO_LIVRE_DEMAISMOVIM);
        }
        out << v;
    }
    return out;
}

// Lists customers in one of two ways: choice 1 takes those with sale items of the maker in the
// period, in the branches given by FiliaisDaEmpresa; any other value takes the company's whole
// register.
QList<ClienteAccera> PRC_ERP_CONS_CLIENTES_ACCERA(db::Database &db, int PCOD_EMP,
                                                  QDate PDATA_INI, QDate PDATA_FIM,
                                                  const QString &PCOD_PES_CLI,
                                                  const QString &PDESTACA_CLI, int PCOD_FABRIC)
{
    Q_UNUSED(PDESTACA_CLI); // the customer file always names its customers
    QList<int> codigos;
    if (PCOD_PES_CLI.trimmed() == u"1") {
        const VendasFabricante vendas =
            VendasDoFabricante(db, {.empresa = PCOD_EMP,
                                    .filiais = FiliaisDaEmpresa(db, PCOD_EMP),
                                    .inicio = PDATA_INI,
                                    .fim = PDATA_FIM,
                                    .fabricante = PCOD_FABRIC,
                                    .tiposMovto = std::nullopt,
                                    .porPedidos = false});
        QSet<int> vistos;
        for (const ItemVendaFabricante &i : vendas.itens)
            vistos.insert(i.cliente);
        codigos = QList<int>(vistos.begin(), vistos.end());
    } else {
        QSqlQuery q = db.exec(u"SELECT COD_CLI FROM TCLIENTES WHERE COD_EMP = ?"_s, {PCOD_EMP});
        while (q.next())
            codigos << q.value(0).toInt();
    }
    // Needed for a repeatable file: a QSet has no fixed order and the query above asks for none.
    std::sort(codigos.begin(), codigos.end());
    const QHash<int, ClienteFabricante> clientes = ClientesFabricante(db, PCOD_EMP, codigos);
    QList<ClienteAccera> out;
    for (int codigo : codigos) {
        // A code without customer data is left out instead of producing a blank row.
        if (!clientes.contains(codigo))
            continue;
        const ClienteFabricante c = clientes.value(codigo);
        ClienteAccera a;
        a.TIPO_REG = u"D"_s;
        a.CNPJ = c.cnpj;
        a.RAZAO_SOCIAL = c.razaoSocial;
        a.NOME_FANTASIA = c.nomeFantasia;
        a.PAIS = u"BRA"_s;
        a.UF = c.uf;
        a.CIDADE = c.municipio;
        a.BAIRRO = c.bairro;
        // The number is joined only when present, which avoids a trailing comma.
        a.ENDERECO = c.numero.isEmpty() ? c.endereco : c.endereco + u", "_s + c.numero;
        a.GRUPO = c.rede;
        a.CLASS_PDV = c.atividade;
        a.VENDEDOR = c.nomeVendedor;
        a.DT_CADASTRO = c.dtCadastro;
        a.CEP = c.cep;
        a.EMAIL = c.email;
        a.ATIVO = c.ativo ? u"S"_s : u"N"_s;
        out << a;
    }
    return out;
}

// Counts only the list that belongs to the kind; the other lists are ignored. The result sets the
// progress maximum and tells an empty reading.
qsizetype LinhasAccera::tamanho() const
{
    switch (tipo) {
    case T::Produtos:
        return produtos.size();
    case T::CentroDistribuicao:
        return lojas.size();
    case T::Estoque:
        return estoques.size();
    case T::Vendas:
        return vendas.size();
    case T::Clientes:
        return clientes.size();
    }
    return 0;
}

namespace {

// Writes the product fields in file order; the position of each call is the column. A missing
// registration date raises an error before any field is added.
void registroProduto(records::DelimitedRecord &r, const ProdutoAccera &p)
{
    if (!p.DT_CADASTRO.isValid())
        throw Error(u"data de cadastro vazia."_s);
    r.cut(p.TIPO_REG, 1)
        .cut(p.COD_FABRIC, 18)
        .cut(p.DESC_FABRI, 60)
        .cut(QString::number(p.COD_PROD), 18)
        .cut(p.DESC_PROD, 60)
        .cut(p.COD_GRUPO, 18)
        .cut(p.DESC_GRUPO, 60)
        .cut(p.COD_FAMILIA, 18)
        .cut(p.DESC_FAMILIA, 60)
        .cut(p.COD_SUBFAMILIA, 18)
        .cut(p.DESC_SUBFAMILIA, 60)
        .cut(p.TIPO_COD_BARRAS, 1)
        .cut(p.NUM_CODBAR, 18)
        .cut(p.DESC_EMB, 20)
        .cut(p.UNID, 8)
        .text(geral(p.VOL_EMB_VEND, 20))
        .cut(p.ATIVO, 1)
        .text(data(p.DT_CADASTRO.date()));
}

// Writes one sale item in file order. The batch fields are never filled by the sales query and
// hold their columns empty.
void registroVenda(records::DelimitedRecord &r, const VendaAccera &v)
{
    r.cut(v.TIPO_REG, 1)
        .cut(v.COD_CDLOJA, 18)
        .cut(v.FABRIC_CNPJ, 18)
        .cut(v.COD_BAR, 18)
        .cut(v.NUM_LOTE, 60)
        .cut(v.DT_VALID_LOTE, 8)
        .text(InteiroAccera(v.QTD))
        .text(InteiroAccera(v.VL_LIQ_TOT))
        .cut(v.MOEDA, 3);
    const QString nf = QString::number(v.NF);
    // Refused rather than cut, because a shortened invoice number would point to another invoice.
    if (nf.size() > 14)
        throw Error(u"O número %1 não cabe em 14 caracteres."_s.arg(nf));
    r.text(nf)
        .text(data(v.DT_EMISSAO))
        .cut(v.TIPO_TRANS, 8)
        .cut(v.CFOP, 4)
        .cut(v.TIPO_IDENT_PDV, 1)
        .cut(v.IDENT_PDV, 18)
        .cut(v.RAZAO_SOCIAL, 60)
        .cut(v.CEP, 8)
        .cut(v.CLASS_PDV, 14)
        .cut(v.VENDEDOR, 60)
        .cut(v.IDENT_CAMPO_LIVRE, 255)
        .cut(v.CAMPO_LIVRE, 255);
}

// The registration date arrives as text. It is parsed as day, month and year, so 15/03/2026 leaves
// as 20260315, and anything else, including an empty text, is refused.
void registroCliente(records::DelimitedRecord &r, const ClienteAccera &c)
{
    const QDate cadastro = QDate::fromString(c.DT_CADASTRO.trimmed(), u"dd/MM/yyyy"_s);
    if (!cadastro.isValid())
        throw Error(u"a data de cadastro \"%1\" não é uma data."_s.arg(c.DT_CADASTRO));
    r.cut(c.TIPO_REG, 1)
        .cut(c.CNPJ, 18)
        .cut(c.RAZAO_SOCIAL, 60)
        .cut(c.NOME_FANTASIA, 60)
        .cut(c.PAIS, 3)
        .cut(c.REGIAO, 60)
        .cut(c.UF, 2)
        .cut(c.CIDADE, 60)
        .cut(c.BAIRRO, 60)
        .cut(c.ENDERECO, 120)
        .cut(c.GRUPO, 60)
        .cut(c.CLASS_PDV, 60)
        .cut(c.VENDEDOR, 60)
        .text(data(cadastro))
        .cut(c.CEP, 18)
        .cut(c.EMAIL, 60)
        .cut(c.ATIVO, 1);
}

// Each row through `escreve`, its message naming the row on a failure; cancels between rows.
template <class Linha, class Escreve, class Nomeia>
void registros(const QList<Linha> &linhas, jobs::JobControl *controle, Escreve escreve,
               Nomeia nomeia)
{
    // The first failing row ends the loop, so a file with skipped rows is never produced.
    for (const Linha &l : linhas) {
        if (controle)
            controle->checkCancel();
        try {
            escreve(l);
        } catch (const jobs::JobCancelled &) {
            // Caught ahead of the general handler so that a cancellation passes on unchanged
            // instead of being reported as a bad row.
            throw;
        } catch (const std::exception &e) {
            throw Error(erroLinha(nomeia(l), e));
        }
        // Progress moves only after the row has been written.
        if (controle)
            controle->advance();
    }
}

// Writes the stock details. Balances are fetched first, one call per branch for all its products,
// and then each row is expanded into one record per day.
void estoque(db::Database &db, int empresa, records::DelimitedFile &arquivo,
             const QList<EstoqueAccera> &linhas, const QDate &inicio, const QDate &fim,
             jobs::JobControl *controle)
{
    QHash<int, QList<int>> porFilial;
    for (const EstoqueAccera &e : linhas)
        porFilial[e.COD_DIV].append(e.COD_PROD);
    QHash<int, QHash<int, QList<stock::SaldoMovimentacoes>>> saldos;
    // An inverted period reads no balances, and the day loop below does not run either, so no
    // detail is written.
    if (inicio <= fim)
        for (auto it = porFilial.cbegin(); it != porFilial.cend(); ++it)
            saldos.insert(it.key(), stock::SaldosDiariosProdutos(db, empresa, it.key(), it.value(),
                                                                 inicio, fim));
    registros(
        linhas, controle,
        [&](const EstoqueAccera &e) {
            const QList<stock::SaldoMovimentacoes> serie =
                saldos.value(e.COD_DIV).value(e.COD_PROD);
            int d = 0;
            // Day and index advance together, which relies on the series starting at the first day
            // of the period. From 1 to 3 March a product gets three records, using positions 0, 1
            // and 2.
            for (QDate dia = inicio; dia <= fim; dia = dia.addDays(1), ++d) {
                records::DelimitedRecord r(kSep);
                // SALDO_QTD is a whole number.
                const double saldo = d < serie.size() ? serie[d].fisico : 0;
                r.cut(e.TIPO_REG, 1)
                    .cut(e.COD_CDLOJA, 18)
                    .cut(e.COD_FORN, 18)
                    .cut(e.NUM_CODBAR, 18)
                    .cut(e.NUM_LOTE, 60)
                    .cut(e.DT_VALID_LOTE, 8)
                    .text(InteiroAccera(saldo))
                    .cut(e.TIPO_ESTOQUE, 8)
                    .text(data(dia));
                arquivo.add(r);
            }
        },
        [](const EstoqueAccera &e) {
            return u"Verifique o produto com código de barras.: "_s + e.NUM_CODBAR;
        });
}

} // namespace

// Builds the complete file in memory and returns it; nothing reaches the disk here. The control
// may be null, in which case there is neither progress nor cancellation.
records::DelimitedFile ArquivoAccera(db::Database &db, int empresa, const QString &cnpjMatriz,
                                     const LinhasAccera &linhas, const QDate &inicio,
                                     const QDate &fim, const QDate &hoje,
                                     jobs::JobControl *controle)
{
    records::DelimitedFile arquivo(records::DelimitedFile::Encoding::Cp1252);
    records::DelimitedRecord h(kSep);
    h.text(u"H"_s).cut(cnpjMatriz, 18);
    // Stock and sales describe a period, so their header carries two dates; the other kinds carry
    // only the day of generation.
    if (linhas.tipo == T::Estoque || linhas.tipo == T::Vendas)
        h.text(data(inicio)).text(data(fim));
    else
        h.text(data(hoje));
    arquivo.add(h);
    // Counts rows, not records: a stock row advances once however many days it writes.
    if (controle)
        controle->setMaximum(int(linhas.tamanho()));
    // Gives each row a new record and adds it only after it has been filled, so a row that fails
    // midway leaves nothing in the file.
    const auto linha = [&arquivo](auto preenche) {
        records::DelimitedRecord r(kSep);
        preenche(r);
        arquivo.add(r);
    };
    switch (linhas.tipo) {
    case T::Produtos:
        registros(
            linhas.produtos, controle,
            [&](const ProdutoAccera &p) {
                linha([&](records::DelimitedRecord &r) { registroProduto(r, p); });
            },
            [](const ProdutoAccera &p) {
                return u"Verifique o produto cód.: "_s + QString::number(p.COD_PROD);
            });
        break;
    case T::CentroDistribuicao:
        registros(
            linhas.lojas, controle,
            [&](const CdLojaAccera &l) {
                linha([&](records::DelimitedRecord &r) {
                    r.cut(l.TIPO_REG, 1)
                        .cut(l.CNPJ, 18)
                        .cut(l.RAZAO_SOCIAL, 60)
                        .cut(l.UF, 2)
                        .cut(l.CIDADE, 60)
                        .cut(l.BAIRRO, 60)
                        .cut(l.CEP, 60)
                        .cut(l.STATUS, 1);
                });
            },
            [](const CdLojaAccera &l) { return u"Verifique a filial de CNPJ.: "_s + l.CNPJ; });
        break;
    case T::Estoque:
        // Handled apart because one row yields several records, which the helper above cannot do.
        estoque(db, empresa, arquivo, linhas.estoques, inicio, fim, controle);
        break;
    case T::Vendas:
        registros(
            linhas.vendas, controle,
            [&](const VendaAccera &v) {
                linha([&](records::DelimitedRecord &r) { registroVenda(r, v); });
            },
            [](const VendaAccera &v) { return u"Verifique a NF.: "_s + QString::number(v.NF); });
        break;
    case T::Clientes:
        registros(
            linhas.clientes, controle,
            [&](const ClienteAccera &c) {
                linha([&](records::DelimitedRecord &r) { registroCliente(r, c); });
            },
            [](const ClienteAccera &c) { return u"Verifique o cliente de CNPJ.: "_s + c.CNPJ; });
        break;
    }
    // The closing record is a lone E, written for every kind after the last detail.
    records::DelimitedRecord e(kSep);
    e.text(u"E"_s);
    arquivo.add(e);
    return arquivo;
}

// Reads the rows of the chosen kind inside a job. The caller's objects are captured by reference
// and must stay alive while the job runs.
jobs::JobOutcome LeLinhasAccera(db::Database &db, const ParametrosAccera &par,
                                const GeracaoAccera &g, LinhasAccera &linhas)
{
    jobs::Job job;
    job.titulo = u"Lendo dados Accera"_s;
    job.banco = &db;
    job.trabalho = [&par, &g, &linhas](db::Database &banco, jobs::JobControl &controle) {
        controle.setStatus(u"Aguarde..."_s);
        // Indexed by the kind, like the file prefixes, and so bound to the same order.
        static const char *const kNomes[] = {"Produtos", "Centro de Distribuição / Lojas",
                                             "Estoques", "Vendas", "Clientes"};
        // Filled locally, so a failed or cancelled reading leaves the caller's rows as they were.
        LinhasAccera l;
        l.tipo = g.tipo;
        try {
            // The customer choices are read again at each run.
            const ParametrosAccera agora = LeParametrosAccera(banco, g.empresa);
            switch (g.tipo) {
            case T::Produtos:
                // This choice comes from the parameters passed in, not from the fresh reading. A
                // blank text converts to 0, which also sends deactivated products.
                l.produtos = PRC_ERP_CONS_PRODUTOS_ACCERA(
                    banco, g.empresa, par.PARAM_ENV_PRODS.toInt(), g.fabricante);
                break;
            case T::CentroDistribuicao:
                l.lojas = PRC_ERP_CONS_CDLOJA_ACCERA(banco, g.empresa, g.filiais);
                break;
            case T::Estoque:
                l.estoques =
                    PRC_ERP_CONS_ESTOQUES_ACCERA(banco, g.empresa, g.filiais, g.fabricante);
                break;
            case T::Vendas:
                // Mixes both sources: movement types from the parameters passed in, customer and
                // free field choices from the fresh reading.
                l.vendas = PRC_ERP_CONS_VENDAS_ACCERA(banco, g.empresa, g.filiais, g.inicio, g.fim,
                                                      par.tiposMovto(), agora.PARAM_DESTACA_CLI,
                                                      g.fabricante, agora);
                break;
            case T::Clientes:
                l.clientes = PRC_ERP_CONS_CLIENTES_ACCERA(banco, g.empresa, g.inicio, g.fim,
                                                          agora.PARAM_INT_CLI,
                                                          agora.PARAM_DESTACA_CLI, g.fabricante);
                break;
            }
        } catch (const jobs::JobCancelled &) {
            // Passed on as it is, so a cancellation does not become a loading error.
            throw;
        } catch (const std::exception &e) {
            throw Error(u"Erro ao carregar Arquivo de "_s + QString::fromUtf8(kNomes[int(g.tipo)]) +
                        u". Msg Org: "_s + QString::fromUtf8(e.what()));
        }
        // Raised outside the try block, so this message appears without the loading prefix.
        if (l.tamanho() == 0)
            throw Error(u"Não há dados para geração!"_s);
        linhas = std::move(l);
    };
    return jobs::runJob(job);
}

// Builds and saves the file inside a job, with the rows read earlier. The head office CNPJ is
// looked up here, for the header.
jobs::JobOutcome GravaArquivoAccera(db::Database &db, const GeracaoAccera &g,
                                    const LinhasAccera &linhas, const QString &caminho)
{
    jobs::Job job;
    job.titulo = u"Gerando arquivo Accera"_s;
    job.banco = &db;
    job.trabalho = [&g, &linhas, &caminho](db::Database &banco, jobs::JobControl &controle) {
        controle.setStatus(u"Exportando..."_s);
        const records::DelimitedFile arquivo =
            ArquivoAccera(banco, g.empresa, CnpjMatrizAccera(banco, g.empresa), linhas, g.inicio,
                          g.fim, g.hoje, &controle);
        // Last chance to cancel: the file is complete in memory and nothing has been saved yet.
        controle.checkCancel();
        arquivo.save(caminho);
    };
    return jobs::runJob(job);
}

} // namespace tarvo::integrations
