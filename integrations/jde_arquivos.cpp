#include "integrations/jde_arquivos.h"

#include "framework/core/errors.h"
#include "framework/core/pasta_gravada.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "integrations/kelloggs_parametros.h"
#include "integrations/vendas_fabricante.h"
#include "stock/stock_balance_routines.h"

namespace tarvo::integrations {

using namespace Qt::StringLiterals;

namespace {

constexpr QChar kSep = u';';

// The field rule: trimmed, and its first `largura` characters when longer.
QString campo(const QString &valor, int largura)
{
    return valor.trimmed().left(largura);
}

// A CNPJ zero-filled on the left to 14 (an 11-digit CPF gets three zeros), then the field rule.
QString cnpj(const QString &valor)
{
    return campo(valor.trimmed().rightJustified(14, u'0'), 14);
}

// "########.00": no integer digit before the point when below one.
QString mascaraDecimal(double valor, int largura)
{
    records::DelimitedRecord r(kSep);
    r.decimal(valor, 2, 32);
    QString t = r.line();
    if (t.startsWith(u"0."))
        t.remove(0, 1);
    else if (t.startsWith(u"-0."))
        t.remove(1, 1);
    if (t.size() > largura)
        throw Error(u"O valor %1 não cabe em %2 caracteres."_s.arg(t).arg(largura));
    return t;
}

QString erroLinha(const QString &prefixo, const std::exception &e)
{
    return prefixo + u"Msg Org: "_s + QString::fromUtf8(e.what());
}

void resumo(records::DelimitedFile &arquivo, int linhas, const QString &total, int largura)
{
    if (QString::number(linhas).size() > 6 || total.size() > largura)
        throw Error(u"Erro na geração do arquivo. Msg Org: o resumo não cabe no registro."_s);
    records::DelimitedRecord r(kSep);
    r.text(u"RESUMO"_s).text(QString::number(linhas)).text(total);
    arquivo.add(r);
}

} // namespace

QString ValorJde(double valor)
{
    // Both decimals always: the width is checked on the whole text below.
    records::DelimitedRecord r(kSep);
    r.decimal(valor, 2, 32);
    QString t = r.line();
    const bool negativo = t.startsWith(u'-');
    if (negativo)
        t.remove(0, 1);
    t = t.rightJustified(negativo ? 9 : 10, u'0');
    if (negativo)
        t.prepend(u'-');
    if (t.size() > 10)
        throw Error(u"O valor %1 não cabe em 10 caracteres."_s.arg(t));
    return t;
}

QString NomeArquivoVendasJde(const QString &filial, const QDate &hoje, bool fechamento)
{
    return u"VENDA_"_s + filial.trimmed() + u"_"_s + hoje.toString(u"yyyyMM"_s) +
           (fechamento ? u"_FECHAMENTO.txt"_s : u"_PREVIA.txt"_s);
}

records::DelimitedFile ArquivoVendasJde(const QList<VendaJde> &linhas, jobs::JobControl *controle)
{
    if (linhas.isEmpty())
        throw Error(u"Não há dados para geração!"_s);
    records::DelimitedFile arquivo(records::DelimitedFile::Encoding::Cp1252);
    double total = 0;
    if (controle)
        controle->setMaximum(int(linhas.size()));
    for (const VendaJde &v : linhas) {
        if (controle)
            controle->checkCancel();
        try {
            records::DelimitedRecord r(kSep);
            r.text(cnpj(v.FILIAL_DISTRIBUIDOR))
                .text(v.DATA_FATURAMENTO.toString(u"yyyy-MM-dd"_s))
                .text(cnpj(v.CNPJ))
                .text(campo(v.EAN, 15))
                .text(campo(v.UNIDADE_VENDA, 2));
            for (double valor : {v.QTD, v.VR_TOTAL, v.IPI_TOTAL, v.PIS_TOTAL, v.COFINS_TOTAL,
                                 v.ICMS_TOTAL, v.ICMS_ST_TOTAL})
                r.text(ValorJde(valor));
            r.text(campo(v.CFOP, 4));
            arquivo.add(r);
        } catch (const std::exception &e) {
            throw Error(erroLinha(u"Erro na geração do arquivo. "_s, e));
        }
        total += v.VR_TOTAL;
        if (controle)
            controle->advance();
    }
    resumo(arquivo, arquivo.lineCount(), mascaraDecimal(total, 12), 12);
    return arquivo;
}

records::DelimitedFile ArquivoClientesJde(const QList<ClienteJde> &linhas,
                                          jobs::JobControl *controle)
{
    if (linhas.isEmpty())
        throw Error(u"Não há dados para geração!"_s);
    records::DelimitedFile arquivo(records::DelimitedFile::Encoding::Cp1252);
    const auto semPontoVirgula = [](const QString &t, int largura) {
        return campo(QString(t).replace(u';', u','), largura);
    };
    if (controle)
        controle->setMaximum(int(linhas.size()));
    for (const ClienteJde &c : linhas) {
        if (controle)
            controle->checkCancel();
        try {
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
        } catch (const std::exception &e) {
            throw Error(erroLinha(u"Erro na geração do arquivo. Verifique o cliente de CNPJ.: "_s +
                                      c.CNPJ.trimmed() + u". "_s,
                                  e));
        }
        if (controle)
            controle->advance();
    }
    return arquivo;
}

records::DelimitedFile ArquivoEstoqueJde(db::Database &db, int empresa,
                                         const QList<EstoqueJde> &linhas, const QDate &inicio,
                                         const QDate &fim, jobs::JobControl *controle)
{
    if (linhas.isEmpty())
        throw Error(u"Não há dados para geração!"_s);
    // The balances of every product and day, per branch, in a few statements.
    QHash<int, QList<int>> produtosDaFilial;
    for (const EstoqueJde &e : linhas)
        produtosDaFilial[e.COD_FIL].append(e.CODIGO_INTERNO);
    QHash<int, QHash<int, QList<stock::SaldoMovimentacoes>>> saldos;
    for (auto it = produtosDaFilial.cbegin(); it != produtosDaFilial.cend(); ++it)
        saldos.insert(it.key(),
                      stock::SaldosDiariosProdutos(db, empresa, it.key(), it.value(), inicio, fim));
    records::DelimitedFile arquivo(records::DelimitedFile::Encoding::Cp1252);
    qint64 total = 0;
    if (controle)
        controle->setMaximum(int(linhas.size()));
    for (const EstoqueJde &e : linhas) {
        if (controle)
            controle->checkCancel();
        const QList<stock::SaldoMovimentacoes> serie =
            saldos.value(e.COD_FIL).value(e.CODIGO_INTERNO);
        try {
            int d = 0;
            for (QDate dia = inicio; dia <= fim; dia = dia.addDays(1), ++d) {
                const int saldo = d < serie.size() ? static_cast<int>(serie[d].fisico) : 0;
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
                total += saldo;
            }
        } catch (const std::exception &ex) {
            throw Error(erroLinha(
                u"Erro na geração do arquivo. Verifique o produto com código EAN.: "_s +
                    e.EAN.trimmed() + u". "_s,
                ex));
        }
        if (controle)
            controle->advance();
    }
    resumo(arquivo, arquivo.lineCount(), total == 0 ? QString() : QString::number(total), 10);
    return arquivo;
}

QString CaminhoArquivoJde(const PedidoArquivoJde &p)
{
    QString nome;
    switch (p.tipo) {
    case TipoArquivoJde::Vendas:
        nome = NomeArquivoVendasJde(p.vendas.isEmpty() ? QString()
                                                       : p.vendas.first().FILIAL_DISTRIBUIDOR,
                                    p.hoje, p.fechamento);
        break;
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

void gravaJde(db::Database &banco, const PedidoArquivoJde &pedido, jobs::JobControl &controle)
{
    if (PastaGravada(pedido.pasta, u"DIR_ARQ_SERV"_s).isEmpty())
        throw Error(u"Necessário selecionar um diretório para a geração do arquivo, nos"
                    " parâmetros da Integração JDE."_s);
    const QString caminho = CaminhoArquivoJde(pedido);
    records::DelimitedFile arquivo(records::DelimitedFile::Encoding::Cp1252);
    switch (pedido.tipo) {
    case TipoArquivoJde::Vendas:
        arquivo = ArquivoVendasJde(pedido.vendas, &controle);
        break;
    case TipoArquivoJde::Clientes:
        arquivo = ArquivoClientesJde(pedido.clientes, &controle);
        break;
    case TipoArquivoJde::Estoque:
        arquivo = ArquivoEstoqueJde(banco, pedido.empresa, pedido.estoques, pedido.inicio,
                                    pedido.fim, &controle);
        break;
    }
    controle.checkCancel();
    arquivo.save(caminho);
}

} // namespace

jobs::JobOutcome GeraArquivoJde(db::Database &db, const PedidoArquivoJde &pedido)
{
    jobs::Job job;
    job.titulo = u"Gerando arquivo JDE"_s;
    job.banco = &db;
    job.trabalho = [&pedido](db::Database &banco, jobs::JobControl &controle) {
        gravaJde(banco, pedido, controle);
    };
    return jobs::runJob(job);
}

jobs::JobOutcome ExecutaGeracaoJde(db::Database &db, const ParametrosArquivosFabricante &par,
                                   const GeracaoJde &g)
{
    jobs::Job job;
    job.titulo = u"Gerando arquivo JDE"_s;
    job.banco = &db;
    job.trabalho = [&par, &g](db::Database &banco, jobs::JobControl &controle) {
        PedidoArquivoJde p;
        p.empresa = g.empresa;
        p.pasta = par.DIR_ARQ_SERV;
        p.tipo = g.tipo;
        p.fechamento = g.fechamento;
        p.inicio = g.inicio;
        p.fim = g.fim;
        p.hoje = g.hoje;
        controle.setStatus(u"Aguarde..."_s);
        QString arquivo;
        bool vazio = false;
        try {
            switch (g.tipo) {
            case TipoArquivoJde::Vendas:
                arquivo = u"Vendas"_s;
                p.vendas = PRC_ERP_CONS_VENDAS_JDE(
                    banco, g.empresa, g.filiais, g.inicio, g.fim, g.fabricante, par.tiposMovto(),
                    ParametroInteiroFabricante(par.PARAM_EST_NFPD, u"PARAM_EST_NFPD"_s));
                vazio = p.vendas.isEmpty();
                break;
            case TipoArquivoJde::Estoque:
                arquivo = u"Estoques"_s;
                p.estoques = PRC_ERP_CONS_ESTOQUES_JDE(
                    banco, g.empresa, g.filiais,
                    ParametroInteiroFabricante(par.PARAM_ENV_PRODS, u"PARAM_ENV_PRODS"_s) == 1,
                    g.fabricante);
                vazio = p.estoques.isEmpty();
                break;
            case TipoArquivoJde::Clientes:
                arquivo = u"Clientes"_s;
                p.clientes = PRC_ERP_CONS_CLIENTES_JDE(
                    banco, g.empresa, g.filiais,
                    ParametroInteiroFabricante(par.PARAM_ENV_CLI, u"PARAM_ENV_CLI"_s) == 1,
                    g.inicio, g.fim, g.fabricante,
                    ParametroInteiroFabricante(par.PARAM_EST_NFPD, u"PARAM_EST_NFPD"_s),
                    par.TIPO_IMPRESSAO_SETOR);
                vazio = p.clientes.isEmpty();
                break;
            }
        } catch (const jobs::JobCancelled &) {
            throw;
        } catch (const std::exception &e) {
            throw Error(u"Erro ao carregar Arquivo de %1. Msg Org: "_s.arg(arquivo) +
                        QString::fromUtf8(e.what()));
        }
        if (vazio)
            throw Error(u"Não há dados para geração!"_s);
        controle.setStatus(u"Exportando..."_s);
        gravaJde(banco, p, controle);
    };
    return jobs::runJob(job);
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
    for (const auto &[codigo, p] : ProdutosDoFabricante(db, PCOD_EMP, PCOD_FABRIC, PATIVOS))
        produtos.append({QString(), p.ean, codigo, p.unidade, 0});
    return EstoquesDasFiliais(filiais, produtos);
}

QList<VendaJde> PRC_ERP_CONS_VENDAS_JDE(db::Database &db, int PCOD_EMP, const QList<int> &PCOD_DIV,
                                        QDate PDATA_INI, QDate PDATA_FIM, int PCOD_FABRIC,
                                        const app::ListasTiposMovimento &PTIPOS_MOVTO,
                                        int PTIPO_GER)
{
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
        const double sinal =
            ListaDoTipoMovto(PTIPOS_MOVTO, i.tipoMovto) == ListaTipoMovto::Devolucao ? -1 : 1;
        const ProdutoFabricante p = vendas.produtos.value(i.produto);
        VendaJde v;
        v.FILIAL_DISTRIBUIDOR = vendas.cnpjFiliais.value(i.filial);
        v.DATA_FATURAMENTO = i.data;
        v.CNPJ = clientes.value(i.cliente).cnpj;
        v.EAN = p.ean;
        v.UNIDADE_VENDA = p.unidade;
        v.QTD = sinal * i.qtd;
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
