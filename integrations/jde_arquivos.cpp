/*
 * Turns sales, customer and stock rows into ";"-separated text and hands the result to the shared
 * file routines to be written as a job. A run has three steps: leituraJde picks the query for the
 * chosen kind and fills the request, montaJde formats the rows found there, and gravaJde passes
 * path and contents on together. The request is the state they share, so its rows must be in place
 * before the path or the contents are worked out. Text too long for its field is cut, while a
 * number too long for its field throws.
 */
#include "integrations/jde_arquivos.h"

#include "framework/core/errors.h"
#include "framework/core/pasta_gravada.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "integrations/arquivos_fabricante.h"
#include "integrations/kelloggs_parametros.h"
#include "integrations/vendas_fabricante.h"

namespace tarvo::integrations {

using namespace Qt::StringLiterals;

namespace {

// The same character that semPontoVirgula takes out of the free-text customer fields; change the
// two together.
constexpr QChar kSep = u';';

// The field rule: trimmed, and its first `largura` characters when longer.
QString campo(const QString &valor, int largura)
{
    // Blanks go before the cut, so they do not use up the width: "  ABCDE" with a width of 3 gives
    // "ABC". Nothing is padded, and a blank value stays an empty field.
    return valor.trimmed().left(largura);
}

// A CNPJ zero-filled on the left to 14 (an 11-digit CPF gets three zeros), then the field rule.
QString cnpj(const QString &valor)
{
    // rightJustified pads but does not cut, so the outer call is what holds a longer value to 14.
    // A blank CNPJ comes out as fourteen zeros, not as an empty field.
    return campo(valor.trimmed().rightJustified(14, u'0'), 14);
}

// "########.00": no integer digit before the point when below one.
QString mascaraDecimal(double valor, int largura)
{
    // The decimal point is what sets this apart from the Kelloggs files, which give the same
    // helper a comma.
    return MascaraDecimalFabricante(valor, largura, u'.');
}

// The prefix has to bring its own closing space. The error's text is read as UTF-8, so what() must
// hold UTF-8 for accents to survive.
QString erroLinha(const QString &prefixo, const std::exception &e)
{
    return prefixo + u"Msg Org: "_s + QString::fromUtf8(e.what());
}

// Adds the closing line from a count and a total that the caller has already formatted. It must be
// the last line added, since the callers take the count from the file just before.
void resumo(records::DelimitedFile &arquivo, int linhas, const QString &total, int largura)
{
    // Both widths are tested before anything is added: 999999 lines pass, 1000000 has seven digits
    // and throws.
    if (QString::number(linhas).size() > 6 || total.size() > largura)
        throw Error(u"Erro na geração do arquivo. Msg Org: o resumo não cabe no registro."_s);
    records::DelimitedRecord r(kSep);
    r.text(u"RESUMO"_s).text(QString::number(linhas)).text(total);
    arquivo.add(r);
}

} // namespace

// Formats to two decimals, sets the sign aside, pads the digits and puts the sign back. What fits
// runs from -999999.99 to 9999999.99, as the sign takes one of the ten places.
QString ValorJde(double valor)
{
    // Both decimals always: the width is checked on the whole text below.
    records::DelimitedRecord r(kSep);
    // A record with a single field serves as the number formatter, and its line is that field's
    // text.
    r.decimal(valor, 2, 32);
    QString t = r.line();
    const bool negativo = t.startsWith(u'-');
    if (negativo)
        t.remove(0, 1);
    // Padding with the sign still in place would give "0000-12.50". Without it, "12.50" is filled
    // to nine as "000012.50" and the sign makes ten.
    t = t.rightJustified(negativo ? 9 : 10, u'0');
    if (negativo)
        t.prepend(u'-');
    // The padding leaves longer text whole, so 12345678.9 arrives as "12345678.90", eleven
    // characters, and is refused rather than cut into another amount.
    if (t.size() > 10)
        throw Error(u"O valor %1 não cabe em 10 caracteres."_s.arg(t));
    return t;
}

// The month comes from the day of the run, not from the sales period. Runs for one branch in the
// same month share a name, with preview and closing kept apart by the suffix. The branch is
// trimmed but not zero-filled, unlike the CNPJ in the rows.
QString NomeArquivoVendasJde(const QString &filial, const QDate &hoje, bool fechamento)
{
    return u"VENDA_"_s + filial.trimmed() + u"_"_s + hoje.toString(u"yyyyMM"_s) +
           (fechamento ? u"_FECHAMENTO.txt"_s : u"_PREVIA.txt"_s);
}

// Writes a line per sale and keeps a running total for the trailer. The amounts arrive already
// signed, so returns lower the total: rows of 100.00 and -30.00 close with a count of 2 and 70.00.
records::DelimitedFile ArquivoVendasJde(const QList<VendaJde> &linhas, jobs::JobControl *controle)
{
    SemLinhasFabricante(linhas.isEmpty());
    records::DelimitedFile arquivo(records::DelimitedFile::Encoding::Cp1252);
    double total = 0;
    const auto escreve = [&arquivo, &total](const VendaJde &v) {
        records::DelimitedRecord r(kSep);
        r.text(cnpj(v.FILIAL_DISTRIBUIDOR))
            .text(v.DATA_FATURAMENTO.toString(u"yyyy-MM-dd"_s))
            .text(cnpj(v.CNPJ))
            .text(campo(v.EAN, 15))
            .text(campo(v.UNIDADE_VENDA, 2));
        // The order of this list is the column order. ValorJde throws on a value that is too wide,
        // before the row reaches the file.
        for (double valor : {v.QTD, v.VR_TOTAL, v.IPI_TOTAL, v.PIS_TOTAL, v.COFINS_TOTAL,
                             v.ICMS_TOTAL, v.ICMS_ST_TOTAL})
            r.text(ValorJde(valor));
        r.text(campo(v.CFOP, 4));
        arquivo.add(r);
        // Summed after the row is added, so a refused row adds nothing to the total.
        total += v.VR_TOTAL;
    };
    // The row is ignored here, so the message carries the error's text alone; the customer and
    // stock files name the row that failed.
    EscreveLinhasFabricante(linhas, controle, escreve, [](const VendaJde &, const std::exception &e) {
        return erroLinha(u"Erro na geração do arquivo. "_s, e);
    });
    // The count is taken before the trailer goes in, and there is no heading, so it equals the
    // number of sales lines.
    resumo(arquivo, arquivo.lineCount(), mascaraDecimal(total, 12), 12);
    return arquivo;
}

records::DelimitedFile ArquivoClientesJde(const QList<ClienteJde> &linhas,
                                          jobs::JobControl *controle)
{
    SemLinhasFabricante(linhas.isEmpty());
    records::DelimitedFile arquivo(records::DelimitedFile::Encoding::Cp1252);
    // Swaps one character for one, so the width test is not affected: "Rua A; 10" becomes "Rua A,
    // 10". It works on a copy because replace changes the string it is called on.
    const auto semPontoVirgula = [](const QString &t, int largura) {
        return campo(QString(t).replace(u';', u','), largura);
    };
    const auto escreve = [&](const ClienteJde &c) {
        records::DelimitedRecord r(kSep);
        r.text(cnpj(c.CNPJ_DISTRIBUIDOR))
            .text(cnpj(c.CNPJ))
            .text(semPontoVirgula(c.RAZAO_SOCIAL, 200))
            // The activity and the network go as they stand, as the partner reads them.
            .asIs(campo(c.ATIVIDADE, 100))
            .asIs(campo(c.REDE, 100))
            .text(campo(c.CEP, 8))
            .text(semPontoVirgula(c.ENDERECO, 200))
            .text(semPontoVirgula(c.NUMERO, 10))
            .text(semPontoVirgula(c.NOME_VENDEDOR, 200))
            .text(semPontoVirgula(c.NOME_SUPERVISOR, 200))
            .text(semPontoVirgula(c.NOME_GERENTE, 200))
            .text(campo(c.ATIVO, 1));
        arquivo.add(r);
    };
    EscreveLinhasFabricante(linhas, controle, escreve,
                            [](const ClienteJde &c, const std::exception &e) {
                                return erroLinha(u"Erro na geração do arquivo. Verifique o"
                                                 " cliente de CNPJ.: "_s +
                                                     c.CNPJ.trimmed() + u". "_s,
                                                 e);
                            });
    return arquivo;
}

records::DelimitedFile ArquivoEstoqueJde(db::Database &db, int empresa,
                                         const QList<EstoqueJde> &linhas, const QDate &inicio,
                                         const QDate &fim, jobs::JobControl *controle)
{
    SemLinhasFabricante(linhas.isEmpty());
    records::DelimitedFile arquivo(records::DelimitedFile::Encoding::Cp1252);
    qint64 total = 0;
    // Receives one product, one day and that day's balance. A day without balance still gets its
    // line, with the last field empty.
    const auto escreveDia = [&](const EstoqueJde &e, const QDate &dia, double fisico) {
        // The conversion drops the fraction towards zero: 7.9 is written as 7, and 0.4 or -0.4
        // becomes an empty field.
        const int saldo = static_cast<int>(fisico);
        // "########": a zero balance writes an empty field.
        const QString texto = saldo == 0 ? QString() : QString::number(saldo);
        if (texto.size() > 10)
            throw Error(u"O saldo %1 não cabe em 10 caracteres."_s.arg(texto));
        records::DelimitedRecord r(kSep);
        r.text(cnpj(e.CNPJ_DISTRIBUIDOR))
            .text(dia.toString(u"yyyy-MM-dd"_s))
            .text(campo(e.EAN, 15))
            .text(campo(e.UNIDADE_PADRAO, 2))
            .text(texto);
        arquivo.add(r);
        // Adds the balance as written, not as read, so that the trailer agrees with the lines: 2.6
        // twice gives 4, not 5.
        total += saldo;
    };
    EscreveEstoqueFabricante(db, empresa, linhas, inicio, fim, controle, escreveDia,
                             [](const EstoqueJde &e, const std::exception &ex) {
                                 return erroLinha(u"Erro na geração do arquivo. Verifique o"
                                                  " produto com código EAN.: "_s +
                                                      e.EAN.trimmed() + u". "_s,
                                                  ex);
                             });
    // A zero total is left empty as in the rows, also when positive and negative balances cancel
    // out.
    resumo(arquivo, arquivo.lineCount(), total == 0 ? QString() : QString::number(total), 10);
    return arquivo;
}

// The branch in the name is taken from the first row of the kind, so the rows must have been read
// before. A list covering several branches is named after the first one, and an empty list leaves
// that part blank.
QString CaminhoArquivoJde(const PedidoArquivoJde &p)
{
    QString nome;
    switch (p.tipo) {
    case TipoArquivoJde::Vendas:
        nome = NomeArquivoVendasJde(p.vendas.isEmpty() ? QString()
                                                       : p.vendas.first().FILIAL_DISTRIBUIDOR,
                                    p.hoje, p.fechamento);
        break;
    // There is no date in this name, so later runs for the same branch get the same one.
    case TipoArquivoJde::Clientes:
        nome = u"CADASTRO_CLIENTE_"_s +
               (p.clientes.isEmpty() ? QString() : p.clientes.first().CNPJ_DISTRIBUIDOR.trimmed()) +
               u".txt"_s;
        break;
    case TipoArquivoJde::Estoque:
        nome = u"ESTOQUE_"_s +
               (p.estoques.isEmpty() ? QString() : p.estoques.first().CNPJ_DISTRIBUIDOR.trimmed()) +
               u"_"_s + p.hoje.toString(u"yyyyMMdd"_s) + u".txt"_s;
        break;
    }
    return CaminhoPastaGravada(p.pasta, nome, u"DIR_ARQ_SERV"_s);
}

namespace {

// Formats the rows of the request's kind. The database is needed for the stock file alone, whose
// daily balances are read while it is being built.
records::DelimitedFile montaJde(db::Database &banco, const PedidoArquivoJde &pedido,
                                jobs::JobControl &controle)
{
    switch (pedido.tipo) {
    case TipoArquivoJde::Vendas:
        return ArquivoVendasJde(pedido.vendas, &controle);
    case TipoArquivoJde::Clientes:
        return ArquivoClientesJde(pedido.clientes, &controle);
    case TipoArquivoJde::Estoque:
        return ArquivoEstoqueJde(banco, pedido.empresa, pedido.estoques, pedido.inicio,
                                 pedido.fim, &controle);
    }
    // Reached only with a value outside the enum, since the three kinds return above; the file
    // then has no lines.
    return records::DelimitedFile(records::DelimitedFile::Encoding::Cp1252);
}

// The last step of both GeraArquivoJde and ExecutaGeracaoJde. Path and contents go as callables,
// so GravaArquivoFabricante settles when each is worked out.
void gravaJde(db::Database &banco, const PedidoArquivoJde &pedido, jobs::JobControl &controle)
{
    GravaArquivoFabricante(
        pedido.pasta, u"JDE"_s, [&pedido] { return CaminhoArquivoJde(pedido); },
        [&] { return montaJde(banco, pedido, controle); }, controle);
}

// The kind's rows of the run, read into the request.
LeituraFabricante leituraJde(const ParametrosArquivosFabricante &par, const GeracaoJde &g,
                             PedidoArquivoJde &p)
{
    // No query runs here: the lambda returned does the reading when it is called with a database,
    // and answers false if no rows came. It holds par, g and p by reference, so all three must
    // still exist at that moment.
    switch (g.tipo) {
    case TipoArquivoJde::Vendas:
        return {u"Vendas"_s, [&](db::Database &banco) {
                    p.vendas = PRC_ERP_CONS_VENDAS_JDE(banco, g.empresa, g.filiais, g.inicio, g.fim,
                                                       g.fabricante, par.tiposMovto(),
                                                       BaseVendasFabricante(par));
                    return !p.vendas.isEmpty();
                }};
    // The stock query takes no period; the dates come into play when the daily balances are
    // written.
    case TipoArquivoJde::Estoque:
        return {u"Estoques"_s, [&](db::Database &banco) {
                    p.estoques = PRC_ERP_CONS_ESTOQUES_JDE(
                        banco, g.empresa, g.filiais, SoProdutosAtivosFabricante(par), g.fabricante);
                    return !p.estoques.isEmpty();
                }};
    case TipoArquivoJde::Clientes:
        return {u"Clientes"_s, [&](db::Database &banco) {
                    p.clientes = PRC_ERP_CONS_CLIENTES_JDE(
                        banco, g.empresa, g.filiais, SoClientesAtivosFabricante(par), g.inicio,
                        g.fim, g.fabricante, BaseVendasFabricante(par), par.TIPO_IMPRESSAO_SETOR);
                    return !p.clientes.isEmpty();
                }};
    }
    return {QString(), [](db::Database &) { return true; }};
}

} // namespace

jobs::JobOutcome GeraArquivoJde(db::Database &db, const PedidoArquivoJde &pedido)
{
    return RodaArquivoFabricante(db, u"JDE"_s,
                                 [&pedido](db::Database &banco, jobs::JobControl &controle) {
                                     gravaJde(banco, pedido, controle);
                                 });
}

// Copies the choices into a request without rows; the reading step then adds the list of the
// chosen kind.
jobs::JobOutcome ExecutaGeracaoJde(db::Database &db, const ParametrosArquivosFabricante &par,
                                   const GeracaoJde &g)
{
    PedidoArquivoJde p;
    p.empresa = g.empresa;
    p.pasta = par.DIR_ARQ_SERV;
    p.tipo = g.tipo;
    p.fechamento = g.fechamento;
    p.inicio = g.inicio;
    p.fim = g.fim;
    p.hoje = g.hoje;
    // Both callables hold the local p by reference, so neither may run after this function
    // returns. The read must come first, because the file is named and built from the rows it
    // leaves in p.
    return ExecutaGeracaoFabricante(db, u"JDE"_s, leituraJde(par, g, p),
                                    [&p](db::Database &banco, jobs::JobControl &controle) {
                                        gravaJde(banco, p, controle);
                                    });
}

QList<EstoqueJde> PRC_ERP_CONS_ESTOQUES_JDE(db::Database &db, int PCOD_EMP,
                                            const QList<int> &PCOD_DIV, bool PATIVOS,
                                            int PCOD_FABRIC)
{
    if (PCOD_DIV.isEmpty())
        return {};
    const QList<QPair<int, QString>> filiais = CnpjsDasFiliais(db, PCOD_EMP, PCOD_DIV);
    // The maker's products once, through the maker index, for every branch.
    QList<EstoqueJde> produtos;
    // The branch fields start blank and 0, as the products are the same for all branches; two
    // branches and three products make six rows.
    for (const auto &[codigo, p] : ProdutosDoFabricante(db, PCOD_EMP, PCOD_FABRIC, PATIVOS))
        produtos.append({QString(), p.ean, codigo, p.unidade, 0});
    return EstoquesDasFiliais(filiais, produtos);
}

QList<VendaJde> PRC_ERP_CONS_VENDAS_JDE(db::Database &db, int PCOD_EMP, const QList<int> &PCOD_DIV,
                                        QDate PDATA_INI, QDate PDATA_FIM, int PCOD_FABRIC,
                                        const app::ListasTiposMovimento &PTIPOS_MOVTO,
                                        int PTIPO_GER)
{
    // The union of the lists filters the items; which list a type belongs to matters only for the
    // sign below.
    const VendasFabricante vendas = VendasDoFabricante(
        db, {.empresa = PCOD_EMP,
             .filiais = PCOD_DIV,
             .inicio = PDATA_INI,
             .fim = PDATA_FIM,
             .fabricante = PCOD_FABRIC,
             .tiposMovto = PTIPOS_MOVTO.todos,
             .porPedidos = PTIPO_GER == 0});
    const QHash<int, ClienteFabricante> clientes = ClientesDasVendas(db, PCOD_EMP, vendas);
    QList<VendaJde> out;
    for (const ItemVendaFabricante &i : vendas.itens) {
        // A return of 2 units with a total of 50.00 and a discount of 5.00 gives QTD -2 and
        // VR_TOTAL -45.00.
        const double sinal =
            ListaDoTipoMovto(PTIPOS_MOVTO, i.tipoMovto) == ListaTipoMovto::Devolucao ? -1 : 1;
        // value() gives a default entry for a key that is not there, so an item whose product or
        // customer is not found still yields a row.
        const ProdutoFabricante p = vendas.produtos.value(i.produto);
        VendaJde v;
        v.FILIAL_DISTRIBUIDOR = vendas.cnpjFiliais.value(i.filial);
        v.DATA_FATURAMENTO = i.data;
        v.CNPJ = clientes.value(i.cliente).cnpj;
        v.EAN = p.ean;
        v.UNIDADE_VENDA = p.unidade;
        v.QTD = sinal * i.qtd;
        // Rounded before the sign is applied, so a sale and its return carry the same digits and
        // cancel out.
        v.VR_TOTAL = sinal * ArredondaValor(i.total - i.desconto, 2);
        v.IPI_TOTAL = sinal * i.ipi;
        v.PIS_TOTAL = sinal * i.pis;
        v.COFINS_TOTAL = sinal * i.cofins;
        v.ICMS_TOTAL = sinal * i.icms;
        v.ICMS_ST_TOTAL = sinal * i.icmsSt;
        v.CFOP = i.cfop;
        out << v;
    }
    return out;
}

QList<ClienteJde> PRC_ERP_CONS_CLIENTES_JDE(db::Database &db, int PCOD_EMP,
                                            const QList<int> &PCOD_DIV, bool PATIVOS,
                                            QDate PDATA_INI, QDate PDATA_FIM, int PCOD_FABRIC,
                                            int PTIPO_GER, const QString &PSETOR)
{
    // The sales are read to learn who bought. nullopt sets no filter on the movement type, whereas
    // an empty list would match nothing.
    const VendasFabricante vendas = VendasDoFabricante(db, {.empresa = PCOD_EMP,
                                                            .filiais = PCOD_DIV,
                                                            .inicio = PDATA_INI,
                                                            .fim = PDATA_FIM,
                                                            .fabricante = PCOD_FABRIC,
                                                            .tiposMovto = std::nullopt,
                                                            .porPedidos = PTIPO_GER == 0});
    QList<ClienteJde> out;
    for (const auto &[filial, c] : ClientesPorFilial(db, PCOD_EMP, vendas, PATIVOS)) {
        ClienteJde j;
        j.CNPJ_DISTRIBUIDOR = vendas.cnpjFiliais.value(filial);
        j.CNPJ = c.cnpj;
        j.RAZAO_SOCIAL = c.razaoSocial;
        // Compared after trimming, so " 1 " counts as "1"; a blank setting takes the
        // classification.
        j.ATIVIDADE = PSETOR.trimmed() == u"1" ? c.atividade : c.classificacao;
        j.REDE = c.rede;
        j.CEP = c.cep;
        j.ENDERECO = c.endereco;
        j.NUMERO = c.numero;
        j.NOME_VENDEDOR = c.nomeVendedor;
        j.NOME_SUPERVISOR = c.nomeSupervisor;
        j.ATIVO = c.ativo ? u"S"_s : u"N"_s;
        out << j;
    }
    return out;
}

} // namespace tarvo::integrations
