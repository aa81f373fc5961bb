/*
 * Produces three "|"-separated files, for sales, stock and customers, each opening with a heading
 * line and none closing with a trailer. ExecutaGeracaoKelloggs copies the choices of a run into a
 * request, the query for the kind adds its rows, and montaKelloggs turns them into text that
 * gravaKelloggs hands on with the path. GeraArquivoKelloggs joins at the writing step, with rows
 * already in the request. Values are matched to the heading by position alone, so a column added
 * or moved must change in the heading and in the row.
 */
#include "integrations/kelloggs_arquivos.h"

#include "framework/core/errors.h"
#include "framework/core/pasta_gravada.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "integrations/arquivos_fabricante.h"
#include "integrations/kelloggs_parametros.h"
#include "integrations/vendas_fabricante.h"

#include <QSqlQuery>

namespace tarvo::integrations {

using namespace Qt::StringLiterals;

namespace {

// The heading texts below spell this character out, so a change here has to be made in them too.
constexpr QChar kSep = u'|';

// Trims first and cuts second, so outer blanks do not use up the width. Longer text loses its end
// without an error, and a blank value stays an empty field.
QString campo(const QString &valor, int largura)
{
    return valor.trimmed().left(largura);
}

// The plain general text of a number with the decimal comma (3, 12,5); too wide: refused.
QString geral(double valor, int largura)
{
    // Up to 15 significant digits, which hides binary noise: 0.1 + 0.2 is written as "0,3". No
    // zeros are added after the comma.
    QString t = QString::number(valor, 'g', 15).replace(u'.', u',');
    // Refused rather than cut, since dropping characters would leave a different number. The comma
    // and the sign count towards the width.
    if (t.size() > largura)
        throw Error(u"O valor %1 não cabe em %2 caracteres."_s.arg(t).arg(largura));
    return t;
}

// The column names already hold their separators, so the whole line goes in unchanged as a single
// piece instead of field by field.
records::DelimitedRecord cabecalho(const QString &colunas)
{
    records::DelimitedRecord r(kSep);
    r.asIs(colunas);
    return r;
}

// The row's message: what to check, then the error's own text.
QString erroLinha(const QString &verifique, const std::exception &e)
{
    // The punctuation before "Msg Org" is added here, so callers pass `verifique` without a
    // closing full stop.
    return u"Erro na geração do arquivo. "_s + verifique + u". Msg Org: "_s +
           QString::fromUtf8(e.what());
}

} // namespace

// Fixes the decimal comma for these files; the JDE files use the same helper with a point.
QString DecimalKelloggs(double valor, int largura)
{
    return MascaraDecimalFabricante(valor, largura, u',');
}

// Expects eight plain digits: "12345678" becomes "12345-678". The hyphen goes in whatever the
// input, so a blank CEP gives "-".
QString CepKelloggs(const QString &cep)
{
    const QString c = cep.trimmed();
    return c.left(5) + u"-"_s + c.mid(5, 3);
}

// The time goes down to the minute on a 24-hour clock, so a run at 14:07 ends in "1407.txt". Two
// files of one kind made in the same minute get the same name.
QString NomeArquivoKelloggs(const QString &prefixo, const QDateTime &agora)
{
    return prefixo + agora.toString(u"yyyyMMddhhmm"_s) + u".txt"_s;
}

// Writes the heading and then a line per item sold. An empty list throws before the heading is
// added, so a file with a heading alone does not come out of here.
records::DelimitedFile ArquivoVendasKelloggs(const QList<VendaKelloggs> &linhas,
                                             jobs::JobControl *controle)
{
    SemLinhasFabricante(linhas.isEmpty());
    records::DelimitedFile arquivo(records::DelimitedFile::Encoding::Cp1252);
    // Names 27 columns, and the row below fills 27 fields in the same order. The closing "|" is
    // part of this heading's text; the other two headings have none.
    arquivo.add(cabecalho(
        u"CNPJ_Filial_Distribuidor|CNPJ_Industria|Data_Nota_Fiscal|Numero_Nota_Fiscal|"
        "Chave_Nota_Fiscal|EAN|Cod_interno|Nome_produto|Unidade_Venda|Fator_Para_Pacote|"
        "Tipo_Documento|Tipo_Envio|VendaValorBruta|VendaValorLiquida|VendaUnidades|"
        "Preco_Sku_NF|Canal_Venda|Cod_Vendedor_Hierarquia|Cod_Fiscal_Vendedor|CNPJ_PDV|"
        "Formato_PDV|Razao_Social|UF|Municipio|CEP|Endereco|Numero|"_s));
    // Codes and texts are cut to the width given beside them. The date is written without
    // separators, and a null date would give an empty field.
    const auto escreve = [&arquivo](const VendaKelloggs &v) {
        records::DelimitedRecord r(kSep);
        r.text(campo(v.FILIAL_DISTRIBUIDOR, 14))
            .text(campo(v.CNPJ_INDUSTRIA, 14))
            .text(v.DT_EMISSAO.toString(u"yyyyMMdd"_s))
            .text(campo(v.NF, 255))
            .text(campo(v.NFE_CHAVEACESSO, 55))
            .text(campo(v.EAN, 255))
            .text(campo(v.COD_INTERNO, 255))
            .text(campo(v.NOME_PRODUTO, 255))
            .text(campo(v.UNIDADE_VENDA, 2))
            .text(DecimalKelloggs(v.FATOR_PARA_PACOTE))
            .text(campo(v.TIPO_DOCUMENTO, 1))
            .text(campo(v.TIPO_ENVIO, 1));
        // The order of the list is the column order: gross, net, units, unit price.
        for (double valor :
             {v.VENDA_VALOR_BRUTA, v.VENDA_VALOR_LIQUIDA, v.VENDA_UNIDADES, v.PRECO_SKU_NF})
            r.text(DecimalKelloggs(valor));
        r.text(campo(v.CANAL_VENDA, 1))
            .text(campo(v.VENDEDOR, 50))
            .text(campo(v.COD_FISCAL_VENDEDOR, 14))
            .text(campo(v.CNPJ_PDV, 14))
            .text(campo(v.FORMATO_LOJA, 2))
            .text(campo(v.RAZAO_SOCIAL, 255))
            .text(campo(v.UF, 2))
            .text(campo(v.MUNICIPIO, 255))
            .text(CepKelloggs(v.CEP))
            .text(campo(v.ENDERECO, 255))
            .text(campo(v.NUMERO, 255));
        arquivo.add(r);
    };
    // A failing row is reported by its invoice number, or by the order number when the rows were
    // read from orders.
    EscreveLinhasFabricante(linhas, controle, escreve,
                            [](const VendaKelloggs &v, const std::exception &e) {
                                return erroLinha(u"Verifique a NF.: "_s + v.NF.trimmed(), e);
                            });
    return arquivo;
}

// Writes a line per product and day. The physical balance is that day's, while the other four
// stock figures come from the row and so repeat on each of its days.
records::DelimitedFile ArquivoEstoqueKelloggs(db::Database &db, int empresa,
                                              const QList<EstoqueKelloggs> &linhas,
                                              const QDate &inicio, const QDate &fim,
                                              jobs::JobControl *controle)
{
    SemLinhasFabricante(linhas.isEmpty());
    records::DelimitedFile arquivo(records::DelimitedFile::Encoding::Cp1252);
    // Names 16 columns, matched by the twelve fields and the four figures written below.
    arquivo.add(cabecalho(
        u"CNPJ_Filial_Distribuidor|CNPJ_Industria|Data_Posicao|EAN|DUN|Cod_interno|Cod_Lote|"
        "Data_Validade|Nome_Produto|Unidade_Venda|Fator_Para_Pacote|Estoque_Fisico|"
        "Estoque_Transito|Estoque_Faturado|Estoque_Avariado|Estoque_Reservado"_s));
    // The balance keeps its fraction, unlike in the JDE stock file, and zero is written as "0"
    // rather than left empty.
    const auto escreveDia = [&arquivo](const EstoqueKelloggs &e, const QDate &dia, double fisico) {
        records::DelimitedRecord r(kSep);
        r.text(campo(e.CNPJ_DISTRIBUIDOR, 14))
            .text(campo(e.CNPJ_INDUSTRIA, 14))
            .text(dia.toString(u"yyyyMMdd"_s))
            .text(campo(e.EAN, 255))
            .text(campo(e.DUM, 255))
            .text(QString::number(e.CODIGO_INTERNO))
            .text(QString::number(e.COD_LOTE))
            .text(e.DATA_VALIDADE.toString(u"yyyyMMdd"_s))
            .text(campo(e.NOME_PRODUTO, 255))
            .text(campo(e.UNIDADE_VENDA, 2))
            .text(DecimalKelloggs(e.FATOR_PARA_PACOTE))
            .text(geral(fisico, 15));
        // Same order as the last four columns of the heading. A figure wider than 15 characters
        // throws before the row is added.
        for (double valor : {e.ESTOQUE_TRANSITO, e.ESTOQUE_FATURADO, e.ESTOQUE_AVARIADO,
                             e.ESTOQUE_RESERVADO})
            r.text(geral(valor, 15));
        arquivo.add(r);
    };
    EscreveEstoqueFabricante(
        db, empresa, linhas, inicio, fim, controle, escreveDia,
        [](const EstoqueKelloggs &e, const std::exception &ex) {
            return erroLinha(u"Verifique o produto com código EAN.: "_s + e.EAN.trimmed(), ex);
        });
    return arquivo;
}

// Writes a line per customer with the sales hierarchy laid out flat: four fixed fields, then the
// levels one after another.
records::DelimitedFile ArquivoClientesKelloggs(const QList<ClienteKelloggs> &linhas,
                                               jobs::JobControl *controle)
{
    SemLinhasFabricante(linhas.isEmpty());
    records::DelimitedFile arquivo(records::DelimitedFile::Encoding::Cp1252);
    // After the four fixed columns come three levels of five: code, name, tax code, e-mail and
    // mobile. The shape of `niveis` has to agree with this.
    arquivo.add(cabecalho(
        u"CNPJ_Distribuidor|CNPJ_Industria|Cod_Divisao_Industria|CNPJ_PDV|Nivel_1_Codigo|"
        "Nivel_1_Nome|Nivel_1_Codigo_Fiscal|Nivel_1_Email|Nivel_1_Celular|Nivel_2_Codigo|"
        "Nivel_2_Nome|Nivel_2_Codigo_Fiscal|Nivel_2_Email|Nivel_2_Celular|Nivel_3_Codigo|"
        "Nivel_3_Nome|Nivel_3_Codigo_Fiscal|Nivel_3_Email|Nivel_3_Celular"_s));
    const auto escreve = [&arquivo](const ClienteKelloggs &c) {
        records::DelimitedRecord r(kSep);
        r.text(campo(c.FILIAL_DISTRIBUIDOR, 14))
            .text(campo(c.CNPJ_INDUSTRIA, 14))
            .text(campo(c.DIVISAO_IND, 2))
            .text(campo(c.CNPJ, 14));
        // Runs through the five values of a level before going to the next. Empty ones are written
        // too, because skipping one would shift the columns after it.
        for (const auto &nivel : c.niveis)
            for (const QString &v : nivel)
                r.text(campo(v, 255));
        arquivo.add(r);
    };
    EscreveLinhasFabricante(linhas, controle, escreve,
                            [](const ClienteKelloggs &c, const std::exception &e) {
                                return erroLinha(
                                    u"Verifique o cliente de CNPJ.: "_s + c.CNPJ.trimmed(), e);
                            });
    return arquivo;
}

namespace {

// The start of the file name for each kind; NomeArquivoKelloggs adds the time and the extension.
QString prefixoKelloggs(TipoArquivoKelloggs tipo)
{
    switch (tipo) {
    case TipoArquivoKelloggs::Vendas:
        return u"SELLOUT_V1_"_s;
    case TipoArquivoKelloggs::Estoque:
        return u"ESTOQUE_V1_"_s;
    case TipoArquivoKelloggs::Clientes:
        return u"PAINEL_V1_"_s;
    }
    return QString();
}

// Formats the list that belongs to the request's kind and ignores the other two. The database
// serves the stock file alone, to read the daily balances.
records::DelimitedFile montaKelloggs(db::Database &banco, const PedidoArquivoKelloggs &pedido,
                                     jobs::JobControl &controle)
{
    switch (pedido.tipo) {
    case TipoArquivoKelloggs::Vendas:
        return ArquivoVendasKelloggs(pedido.vendas, &controle);
    case TipoArquivoKelloggs::Estoque:
        return ArquivoEstoqueKelloggs(banco, pedido.empresa, pedido.estoques, pedido.inicio,
                                      pedido.fim, &controle);
    case TipoArquivoKelloggs::Clientes:
        return ArquivoClientesKelloggs(pedido.clientes, &controle);
    }
    // Reached only with a value outside the enum; the file then has not even a heading.
    return records::DelimitedFile(records::DelimitedFile::Encoding::Cp1252);
}

// The last step of both ways in. Path and contents are passed as callables that hold the request
// by reference, so it must live until GravaArquivoFabricante is done with them.
void gravaKelloggs(db::Database &banco, const PedidoArquivoKelloggs &pedido,
                   jobs::JobControl &controle)
{
    GravaArquivoFabricante(
        pedido.pasta, u"Kelloggs"_s,
        [&pedido] {
            // The time is the one stored in the request, not the clock's, so working the path out
            // again gives the same name.
            return CaminhoPastaGravada(pedido.pasta,
                                       NomeArquivoKelloggs(prefixoKelloggs(pedido.tipo),
                                                           pedido.agora),
                                       u"DIR_ARQ_SERV"_s);
        },
        [&] { return montaKelloggs(banco, pedido, controle); }, controle);
}

// The kind's rows of the run, read into the request.
LeituraFabricante leituraKelloggs(const ParametrosArquivosFabricante &par,
                                  const GeracaoKelloggs &g, PedidoArquivoKelloggs &p)
{
    // Only chooses the query; it runs when the returned lambda is called. The lambda writes into p
    // and holds par and g by reference, so all three must outlive that call. False tells the
    // caller that no rows were found.
    switch (g.tipo) {
    case TipoArquivoKelloggs::Vendas:
        return {u"Vendas"_s, [&](db::Database &banco) {
                    p.vendas = PRC_ERP_CONS_VENDAS_KELLOGGS(banco, g.empresa, g.filiais, g.inicio,
                                                            g.fim, g.fabricante, par.tiposMovto(),
                                                            BaseVendasFabricante(par));
                    return !p.vendas.isEmpty();
                }};
    // No dates are passed, since this list holds products and not balances; the period is applied
    // when the file is written.
    case TipoArquivoKelloggs::Estoque:
        return {u"Estoques"_s, [&](db::Database &banco) {
                    p.estoques = PRC_ERP_CONS_ESTOQUES_KELLOGGS(
                        banco, g.empresa, g.filiais, SoProdutosAtivosFabricante(par), g.fabricante);
                    return !p.estoques.isEmpty();
                }};
    // The branches chosen for the run are not passed on: the customer query covers all the
    // branches of the company.
    case TipoArquivoKelloggs::Clientes:
        return {u"Clientes"_s, [&](db::Database &banco) {
                    p.clientes = PRC_ERP_CONS_CLIENTES_KELLOGGS(
                        banco, g.empresa, g.inicio, g.fim, SoClientesAtivosFabricante(par),
                        g.fabricante, BaseVendasFabricante(par));
                    return !p.clientes.isEmpty();
                }};
    }
    return {QString(), [](db::Database &) { return true; }};
}

} // namespace

// Takes a request whose rows are already filled in and goes straight to writing, without running
// the queries above.
jobs::JobOutcome GeraArquivoKelloggs(db::Database &db, const PedidoArquivoKelloggs &pedido)
{
    return RodaArquivoFabricante(db, u"Kelloggs"_s,
                                 [&pedido](db::Database &banco, jobs::JobControl &controle) {
                                     gravaKelloggs(banco, pedido, controle);
                                 });
}

jobs::JobOutcome ExecutaGeracaoKelloggs(db::Database &db, const ParametrosArquivosFabricante &par,
                                        const GeracaoKelloggs &g)
{
    // The three lists start empty, and the reading step fills the one for the chosen kind.
    PedidoArquivoKelloggs p;
    p.empresa = g.empresa;
    p.pasta = par.DIR_ARQ_SERV;
    p.tipo = g.tipo;
    p.inicio = g.inicio;
    p.fim = g.fim;
    p.agora = g.agora;
    // Reading has to finish before writing starts, as both work on the same local p. It is held by
    // reference, so neither callable may be kept after this returns.
    return ExecutaGeracaoFabricante(db, u"Kelloggs"_s, leituraKelloggs(par, g, p),
                                    [&p](db::Database &banco, jobs::JobControl &controle) {
                                        gravaKelloggs(banco, p, controle);
                                    });
}

QList<EstoqueKelloggs> PRC_ERP_CONS_ESTOQUES_KELLOGGS(db::Database &db, int PCOD_EMP,
                                                      const QList<int> &PCOD_DIV, bool PATIVOS,
                                                      int PCOD_FABRIC)
{
    // Without branches there can be no rows, so the queries are skipped.
    if (PCOD_DIV.isEmpty())
        return {};
    const QList<QPair<int, QString>> filiais = CnpjsDasFiliais(db, PCOD_EMP, PCOD_DIV);
    // Read once, as the maker's CNPJ is the same on each product row.
    const QString industria =
        db.scalar(u"SELECT CNPJ FROM CE_FABRICANTE WHERE COD_EMP = ? AND COD_FABRIC = ?"_s,
                  {PCOD_EMP, PCOD_FABRIC})
            .toString()
            .trimmed();
    QList<EstoqueKelloggs> produtos;
    // Builds the products once without a branch. The stock figures, lot and expiry date are not
    // set here and keep the defaults of the struct.
    for (const auto &[codigo, p] : ProdutosDoFabricante(db, PCOD_EMP, PCOD_FABRIC, PATIVOS)) {
        EstoqueKelloggs e;
        e.CNPJ_INDUSTRIA = industria;
        e.CODIGO_INTERNO = codigo;
        e.EAN = p.ean;
        e.NOME_PRODUTO = p.descricao;
        e.UNIDADE_VENDA = p.unidade;
        e.FATOR_PARA_PACOTE = p.fator;
        produtos.append(e);
    }
    // Combines both lists, so two branches and three products give six rows, without reading the
    // products again per branch.
    return EstoquesDasFiliais(filiais, produtos);
}

QList<VendaKelloggs> PRC_ERP_CONS_VENDAS_KELLOGGS(db::Database &db, int PCOD_EMP,
                                                  const QList<int> &PCOD_DIV, QDate PDATA_INI,
                                                  QDate PDATA_FIM, int PCOD_FABRIC,
                                                  const app::ListasTiposMovimento &PTIPOS_MOVTO,
                                                  int PTIPO_GER)
{
    // Decides both where the items are read from and the TIPO_ENVIO letter further down, so the
    // two cannot disagree.
    const bool porPedidos = PTIPO_GER == 0;
    const VendasFabricante vendas = VendasDoFabricante(
        db, {.empresa = PCOD_EMP,
             .filiais = PCOD_DIV,
             .inicio = PDATA_INI,
             .fim = PDATA_FIM,
             .fabricante = PCOD_FABRIC,
             .tiposMovto = PTIPOS_MOVTO.todos,
             .porPedidos = porPedidos});
    const QHash<int, ClienteFabricante> clientes = ClientesDasVendas(db, PCOD_EMP, vendas);
    // The sellers' CPFs, one statement for the company's few sellers.
    QHash<int, QString> cpfs;
    QSqlQuery vq = db.exec(u"SELECT COD_VEND, CPF FROM VD_VENDEDOR WHERE COD_EMP = ?"_s,
                           {PCOD_EMP});
    // Keyed by seller code, so the loop over the items needs no query of its own.
    while (vq.next())
        cpfs.insert(vq.value(0).toInt(), vq.value(1).toString().trimmed());
    QList<VendaKelloggs> out;
    for (const ItemVendaFabricante &i : vendas.itens) {
        // A code missing from the map gives a default entry, not an error: the item is still
        // written, with those fields at their defaults.
        const ProdutoFabricante p = vendas.produtos.value(i.produto);
        const ClienteFabricante c = clientes.value(i.cliente);
        VendaKelloggs v;
        v.FILIAL_DISTRIBUIDOR = vendas.cnpjFiliais.value(i.filial);
        v.CNPJ_INDUSTRIA = vendas.cnpjFabricante;
        v.DT_EMISSAO = i.data;
        v.NF = QString::number(i.documento);
        v.NFE_CHAVEACESSO = i.chave;
        v.EAN = p.ean;
        v.COD_INTERNO = QString::number(i.produto);
        v.NOME_PRODUTO = p.descricao;
        v.UNIDADE_VENDA = p.unidade;
        v.FATOR_PARA_PACOTE = p.fator;
        // Indexed by the numeric value of ListaTipoMovto, so the letters must stay in the order of
        // that enum. A value added to it needs an entry here, or the read goes past the end of the
        // array.
        static const QString kTipos[] = {QString(), u"V"_s, u"B"_s, u"D"_s, u"T"_s};
        v.TIPO_DOCUMENTO = kTipos[int(ListaDoTipoMovto(PTIPOS_MOVTO, i.tipoMovto))];
        // "P" marks items read from orders and "F" items read from invoices.
        v.TIPO_ENVIO = porPedidos ? u"P"_s : u"F"_s;
        // Amounts and units go out with the sign they were read with. The JDE query turns returns
        // negative; here the movement is told apart by TIPO_DOCUMENTO.
        v.VENDA_VALOR_BRUTA = i.total;
        // A gross value of 100.00 with a discount of 12.50 gives 87.50.
        v.VENDA_VALOR_LIQUIDA = ArredondaValor(i.total - i.desconto, 2);
        v.VENDA_UNIDADES = i.qtd;
        v.PRECO_SKU_NF = i.unitario;
        v.CANAL_VENDA = u"D"_s;
        // Seller 0 stands for no seller and is written as an empty field, not as "0".
        v.VENDEDOR = i.vendedor ? QString::number(i.vendedor) : QString();
        v.COD_FISCAL_VENDEDOR = cpfs.value(i.vendedor);
        v.CNPJ_PDV = c.cnpj;
        v.RAZAO_SOCIAL = c.razaoSocial;
        v.UF = c.uf;
        v.MUNICIPIO = c.municipio;
        v.CEP = c.cep;
        v.ENDERECO = c.endereco;
        v.NUMERO = c.numero;
        out << v;
    }
    return out;
}

QList<ClienteKelloggs> PRC_ERP_CONS_CLIENTES_KELLOGGS(db::Database &db, int PCOD_EMP,
                                                      QDate PDATA_INI, QDate PDATA_FIM,
                                                      bool PATIVOS, int PCOD_FABRIC,
                                                      int PTIPO_GER)
{
    // The sales serve to find the buyers, of any movement type because nullopt sets no filter. The
    // branch list comes from the company and not from the caller.
    const VendasFabricante vendas =
        VendasDoFabricante(db, {.empresa = PCOD_EMP,
                                .filiais = FiliaisDaEmpresa(db, PCOD_EMP),
                                .inicio = PDATA_INI,
                                .fim = PDATA_FIM,
                                .fabricante = PCOD_FABRIC,
                                .tiposMovto = std::nullopt,
                                .porPedidos = PTIPO_GER == 0});
    QList<ClienteKelloggs> out;
    // Goes by branch and customer, so someone who bought from two branches gets two rows that
    // differ in FILIAL_DISTRIBUIDOR.
    for (const auto &[filial, c] : ClientesPorFilial(db, PCOD_EMP, vendas, PATIVOS)) {
        ClienteKelloggs k;
        k.FILIAL_DISTRIBUIDOR = vendas.cnpjFiliais.value(filial);
        k.CNPJ_INDUSTRIA = vendas.cnpjFabricante;
        k.CNPJ = c.cnpj;
        // Without this test a customer with no seller would show the code "0"; the level is left
        // untouched instead.
        if (c.vendedor != 0) {
            k.niveis[0][0] = QString::number(c.vendedor);
            k.niveis[0][1] = c.nomeVendedor;
            k.niveis[0][2] = c.cpfVendedor;
            k.niveis[0][3] = c.emailVendedor;
            k.niveis[0][4] = c.celularVendedor;
        }
        // The second level gets a code and a name only, and the third is not filled at all. Their
        // columns are still written by ArquivoClientesKelloggs.
        if (c.supervisor != 0) {
            k.niveis[1][0] = QString::number(c.supervisor);
            k.niveis[1][1] = c.nomeSupervisor;
        }
        out << k;
    }
    return out;
}

} // namespace tarvo::integrations
