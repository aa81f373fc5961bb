/*
 * Writes a product file for each selected PDV register into its folder and gathers the log,
 * warnings and final message of the run. The data comes from the PRC_GERA routines or, with
 * consultasCliente, from the program's own product read. GeraArquivosPdv runs the fiscal
 * validation when it applies, then the registers in turn, then encerra, all sharing one Geracao.
 * Its foraDoArquivo list is filled by the validation and the product filter, and read by the
 * filter and the closing report. Within a register, products go first, the other record kinds
 * next, and conclui comes last.
 */
#include "retail/gerador_arquivos_pdv.h"

#include "catalogue/fiscal_consistency.h"
#include "framework/app/job_runner.h"
#include "framework/core/errors.h"
#include "framework/core/text_cleanup.h"
#include "framework/db/database.h"
#include "retail/consulta_produtos_pdv.h"
#include "retail/layouts_arquivo_pdv.h"
#include "retail/rotinas_arquivo_pdv.h"

#include <QDir>
#include <QSet>
#include <QSqlQuery>

#include <functional>
#include <optional>

namespace tarvo::retail {

using namespace Qt::StringLiterals;

namespace {

const QString separador(140, u'*');
// Also compared in relataForaDoArquivoConsulta to tell zero-rate entries from the others, so both
// places must use this constant.
const QString criticaAliquotaZero = u"ECF: ALÍQUOTA DE ICMS = 0"_s;

// State of one run. It holds references to the caller's database, parameters and job control, so
// it must not outlive GeraArquivosPdv; r is what the caller receives.
struct Geracao {
    db::Database &db;
    const ParametrosGeracaoPdv &p;
    jobs::JobControl &controle;
    ResultadoGeracaoPdv r;

    void log(const QString &linha) { controle.addLogLine(linha.trimmed()); }
    // Besides logging, this raises the count that encerra turns into the failed final message.
    // Exits that only call log leave the run's outcome unchanged.
    void erro(const QString &texto)
    {
        log(texto);
        log(separador);
        ++r.erros;
    }
};

// A kind's failure as the log shows it.
QString falhaTipo(const QString &tipo, const CaixaGeracaoPdv &c, const std::exception &e)
{
    return u"ERRO ao pesquisar "_s + tipo + u" para o caixa "_s + c.descricao + u" !\nMsg.Original: "_s +
           errorMessage(e);
}

// The NFC-e registers' validation: invalid bar codes and tax data, for every NFC-e register.
bool validacaoFiscal(Geracao &g)
{
    // Names the step in progress, so the single handler below can say which of the two queries
    // failed. It has to change before the second query starts.
    QString etapa = u"ERRO ao realizar validação de CÓDIGO DE BARRAS!"_s;
    try {
        // The bar codes are the company's: the branch given is the constant 1.
        const db::RowSet gtin =
            catalogue::PRC_ERP_VALIDA_GTIN(g.db, {.PCOD_EMP = g.p.empresa, .PCOD_DIV = 1});
        // Register 0 marks an entry as valid for the whole run; filtraProduto looks for that 0
        // when it handles an NFC-e register.
        for (qsizetype i = 0; i < gtin.size(); ++i)
            g.r.foraDoArquivo.append({0, gtin.value(i, u"COD_PROD"_s).toString(),
                                      gtin.value(i, u"DESCRICAO"_s).toString(),
                                      u"CÓDIGO DE BARRAS INVÁLIDO"_s});
        etapa = u"ERRO ao realizar validação de CONSISTÊNCIA FISCAL!"_s;
        const db::RowSet trib = catalogue::PRC_ERP_CONSISTENCIA_TRIB(
            g.db, {.PCOD_EMP = g.p.empresa, .PIPI = 1, .PINVENTARIO = 1});
        for (qsizetype i = 0; i < trib.size(); ++i) {
            const QString codigo = trib.value(i, u"COD_PROD"_s).toString();
            // Keeps one entry per product when both checks find it: the text becomes "CÓDIGO DE
            // BARRAS INVÁLIDO / INCONSISTÊNCIA FISCAL". A further tax row for the same code no
            // longer equals the bar code text alone, so it adds nothing.
            auto it = std::find_if(g.r.foraDoArquivo.begin(), g.r.foraDoArquivo.end(),
                                   [&](const ProdutoForaPdv &f) { return f.codigo == codigo; });
            if (it == g.r.foraDoArquivo.end())
                g.r.foraDoArquivo.append({0, codigo, trib.value(i, u"DESCRICAO"_s).toString(),
                                          u"INCONSISTÊNCIA FISCAL"_s});
            else if (it->critica == u"CÓDIGO DE BARRAS INVÁLIDO"_s)
                it->critica += u" / INCONSISTÊNCIA FISCAL"_s;
        }
    } catch (const std::exception &e) {
        g.erro(etapa + u"\nMsg.Original: "_s + errorMessage(e));
        return false;
    }
    return true;
}

// The products with a fiscal line for the register's CFOP in its branch's state.
QSet<QString> produtosComLinhaFiscal(db::Database &db, int empresa, const CaixaGeracaoPdv &c)
{
    // The state comes from the register's own branch, so two registers of one company can get
    // different product sets.
    const QString uf = db.scalar(u"SELECT UF FROM TDIVISAO WHERE COD_EMP = ? AND COD_DIV = ?"_s,
                                 {empresa, c.filial})
                           .toString()
                           .trimmed();
    // Trimmed CFOP and UF are compared for equality; the resulting set lets the filter test a
    // product without a query per row.
    QSqlQuery q = db.exec(u"SELECT DISTINCT COD_PROD FROM CE_PRODUTOS_TRIB WHERE COD_EMP = ? AND "
                          "CFOP = ? AND UF = ?"_s,
                          {empresa, c.cfop.trimmed(), uf});
    QSet<QString> produtos;
    while (q.next())
        produtos.insert(q.value(0).toString());
    return produtos;
}

// The columns the product filter reads (the routine's, or the program's own read's), found once.
struct ColunasFiltro {
    qsizetype codigo, descricao, aliquota;
    ColunasFiltro(const db::RowSet &pro, const char *c, const char *d, const char *a)
        : codigo(pro.requireColumn(QString::fromLatin1(c))),
          descricao(pro.requireColumn(QString::fromLatin1(d))),
          aliquota(pro.requireColumn(QString::fromLatin1(a)))
    {
    }
};

// A product row's value as the filter reads it.
QString textoFiltro(const LinhaPdv &linha, qsizetype i)
{
    return i >= 0 && i < linha.size() ? linha[i].comoTexto() : QString();
}
double numeroFiltro(const LinhaPdv &linha, qsizetype i)
{
    // A position outside the row reads as rate 0, which filtraProduto treats as a reason to leave
    // the product out of an ECF file.
    return i >= 0 && i < linha.size() ? linha[i].comoNumero() : 0.0;
}

// Whether the product row goes into this register's file; an entry for the run's list when not.
bool filtraProduto(Geracao &g, const CaixaGeracaoPdv &c, const LinhaPdv &linha,
                   const QSet<QString> *linhasFiscais, const ColunasFiltro &n)
{
    // The code as a text only where it is looked up or listed: most rows pass.
    const auto codigo = [&] { return textoFiltro(linha, n.codigo); };
    // Returns false so that a check can record its reason and reject the row in one statement. The
    // entry carries this register's code, so a product rejected by two registers is listed twice.
    const auto fora = [&](const QString &critica) {
        g.r.foraDoArquivo.append({c.codigo, codigo(), textoFiltro(linha, n.descricao), critica});
        return false;
    };
    const double aliquota = numeroFiltro(linha, n.aliquota);
    // The checks stop at the first failure, so a row gets at most one reason per register, and the
    // zero rate wins for emission type 0.
    if (c.tipoEmissao == 0 && aliquota == 0)
        return fora(criticaAliquotaZero);
    // A null pointer means the check is off; an empty set means it is on and rejects each product
    // that reaches it.
    if (linhasFiscais && !linhasFiscais->contains(codigo()))
        return fora(u"PRODUTO DEVE POSSUIR LINHA FISCAL PARA CFOP E UF VINCULADOS AO CAIXA "_s +
                    c.descricao);
    // Rejects without a new entry, because validacaoFiscal has already listed the product under
    // register 0.
    if (c.tipoEmissao == 2) {
        const QString texto = codigo();
        for (const ProdutoForaPdv &f : std::as_const(g.r.foraDoArquivo))
            if (f.caixa == 0 && f.codigo == texto)
                return false;
    }
    // The rate must be whole and in the set: 7 passes, 7.5 fails because int gives 7, and 17 is
    // whole but not listed. Rate 0 is listed, so it passes here for registers whose emission type
    // is not 0.
    if (c.tipoLayout != u"U"_s) {
        static const QSet<int> comCodigo{0, 7, 12, 18, 25, 97, 98, 99};
        if (aliquota != int(aliquota) || !comCodigo.contains(int(aliquota)))
            return fora(u"ALÍQUOTA DE ICMS %1 SEM CÓDIGO NO LAYOUT %2"_s.arg(aliquota).arg(
                c.tipoLayout));
    }
    return true;
}

// The product lines, each written as it is read (a hundred thousand rows kept whole cost more
// than the file); an "A" file is ended after the other kinds. Returns the rows read.
qsizetype escreveProdutos(Geracao &g, const CaixaGeracaoPdv &c, ArquivoPdv &arquivo)
{
    const bool cliente = g.p.consultasCliente;
    // The fiscal line check needs the register's flag and the routines' model; otherwise the query
    // is skipped and the filter gets a null pointer.
    const bool linhaFiscal = c.enviaProdCfopUf && !cliente;
    const QSet<QString> linhas =
        linhaFiscal ? produtosComLinhaFiscal(g.db, g.p.empresa, c) : QSet<QString>();
    const CriterioProdutosPdv criterio =
        cliente ? CriterioProdutosPdvDoCaixa(g.db, g.p.empresa, c.codigo) : CriterioProdutosPdv{};
    const bool u = arquivo.tipoLayout() == u"U"_s;
    // Made from the set's columns at its first row.
    std::optional<ColunasFiltro> nomes;
    // The first row fills one of these two: formato for "U", leitor for the other layouts. The
    // dereferences further down rely on that, and with no rows neither is touched.
    std::optional<ArquivoPdv::FormatoU> formato;
    std::optional<LeitorProdutoLayoutPdv> leitor;
    qsizetype lidos = 0;
    // The routine's row, or the program's own read's row, as it is read.
    const LinhaProdutoPdvSink escreve = [&](const db::DeclaredRowSet &pro,
                                            const LinhaPdv &linha) {
        if (!nomes) {
            // The two sources name the same three columns differently; after this the filter works
            // by position and needs no knowledge of the source.
            nomes = cliente ? ColunasFiltro(pro, "COD_PROD", "DESCRICAO", "ICMS")
                            : ColunasFiltro(pro, "PROCODINT", "PRODES", "PROALI");
            if (u)
                // A bar code placeholder gives way to the product code.
                formato.emplace(u"PRO "_s, pro, cliente ? u"COD_PROD"_s : QString());
            else
                leitor = cliente ? LeitorProdutoLayoutPdv::daConsulta(
                                       pro, arquivo.tipoLayout() == u"A"_s,
                                       criterio.descricaoAbreviada)
                                 : LeitorProdutoLayoutPdv::daRotina(pro);
        }
        // Counted before the filter. If 50 rows are read and all 50 rejected, the result is 50, so
        // geraCaixa does not report that no products were found.
        ++lidos;
        if (!filtraProduto(g, c, linha, linhaFiscal ? &linhas : nullptr, *nomes))
            return;
        if (u)
            arquivo.linhaU(*formato, linha);
        else
            arquivo.produto((*leitor)(linha));
    };
    // Both reads push their rows through the same sink, so filtering and writing are shared and
    // only the column names and readers differ.
    if (cliente)
        ConsultaProdutosPdv(g.db, criterio, escreve);
    else
        PRC_GERA_PRODUTOS_PDV(g.db, g.p.empresa, c.codigo, 0, escreve);
    return lidos;
}

// The other record kinds: every one in a "U" file of the routines' model; in the program's own
// model the quantity promotions in every layout and, in "U", kits, sellers, payment forms,
// users and the withdrawal rule.
void escreveOutrosTipos(Geracao &g, const CaixaGeracaoPdv &c, ArquivoPdv &arquivo)
{
    const int e = g.p.empresa;
    const int x = c.codigo;
    struct Tipo {
        const char *legenda;
        const char *prefixo;
        // Deferred call: the routine runs only when the loop reaches a kind that this model and
        // layout include.
        std::function<db::DeclaredRowSet()> le;
        bool daConsulta; // written by the program's own model too
    };
    db::Database &db = g.db;
    // Array order is the order of the records in the file. The prefixes include their trailing
    // space.
    const Tipo tipos[] = {
        {"PROMOÇÃO CRITÉRIO QUANTIDADE", "PCQ ", [&] { return PRC_GERA_PROMO_CRIT_QTD_PDV(db, e, x); }, true},
        {"KITS PARA VENDA", "KIT ", [&] { return PRC_GERA_KIT_VENDA_PDV(db, e); }, true},
        {"VENDEDORES", "VDR ", [&] { return PRC_GERA_VENDEDOR_PDV(db, e, x); }, true},
        {"FORMAS DE PAGAMENTO", "FPG ", [&] { return PRC_GERA_FORMA_PAGTO_PDV(db, e, x); }, true},
        {"USUÁRIOS", "USU ", [&] { return PRC_GERA_USUARIOS_PDV(db, e, x); }, true},
        {"REGRA PARA SANGRIA", "SAN ", [&] { return PRC_GERA_CONTROLE_SANGRIA_PDV(db, e, x, 0); }, true},
        {"KITS PROMOCIONAIS", "KTP ", [&] { return PRC_GERA_KIT_PROMOCIONAL_PDV(db, e, x); }, false},
        {"PARÂMETROS CAIXA", "CAI ", [&] { return PRC_GERA_PARAMETROS_CAIXA(db, e, x); }, false},
    };
    const bool u = arquivo.tipoLayout() == u"U"_s;
    const bool cliente = g.p.consultasCliente;
    for (const Tipo &t : tipos) {
        const bool promocao = QLatin1String(t.prefixo) == QLatin1String("PCQ ");
        // With the program's own model, a "U" file takes the six kinds marked true and other
        // layouts take just PCQ. With the routines' model, "U" takes all eight and other layouts
        // none.
        if (cliente ? !t.daConsulta || (!u && !promocao) : !u)
            continue;
        db::DeclaredRowSet linhas;
        try {
            linhas = t.le();
        } catch (const std::exception &ex) {
            // Only the reading is wrapped with the kind's name; an exception from linhasU leaves
            // as it is. Either one ends the register, so the kinds after it are not written.
            throw Error(falhaTipo(QString::fromUtf8(t.legenda), c, ex));
        }
        arquivo.linhasU(QString::fromLatin1(t.prefixo), linhas);
    }
}

// The program's own model logs the file made, then its delivery into the register's folder.
// The file is written there under a temporary name as it is made and put under its own name
// when complete (no copy of fifty megabytes from a work folder): a write that fails, there or at
// the end, is the failed copy, an error of the run, and leaves no file behind.
void entregaConsulta(Geracao &g, const CaixaGeracaoPdv &c, ArquivoPdv &arquivo,
                     const QString &caminho, const std::exception *falha)
{
    g.log(u"Arquivo de produtos gerado: "_s + c.nomeArquivo.trimmed());
    QString motivo;
    // A failure passed in means writing already broke, so conclui is not called and the file never
    // gets its final name.
    if (falha) {
        motivo = errorMessage(*falha);
    } else {
        try {
            arquivo.conclui();
        } catch (const std::exception &ex) {
            motivo = errorMessage(ex);
        }
    }
    if (!motivo.isEmpty()) {
        g.erro(u"Problemas na cópia para "_s + c.descricao.trimmed() + u"Msg Org: "_s + motivo);
        return;
    }
    // Added only after conclui has succeeded, so the list holds no path of a failed delivery.
    g.r.arquivos << caminho;
    g.log(u"Copiando arquivo de produtos para diretório: "_s + c.pasta.trimmed());
    g.log(separador);
}

// One register; false when it failed (logged, counted, no file).
void geraCaixa(Geracao &g, const CaixaGeracaoPdv &c)
{
    // The outcome is left in g.r rather than returned: a path in arquivos, a higher erros or the
    // avisoLeiTransparencia flag. A register without products leaves just log lines.
    const QString descricao = c.descricao.trimmed();
    const bool cliente = g.p.consultasCliente;
    g.controle.setStatus(u"Exportando produtos "_s + descricao);
    g.log(u"Preparando "_s + descricao);
    // Emission type 1 (SAT) needs the setting in both models, type 2 (NFC-e) only in the routines'
    // model. The notice at the end of encerra names the same kinds and must change along with
    // this.
    const bool precisaLei = c.tipoEmissao == 1 || (c.tipoEmissao == 2 && !cliente);
    if (precisaLei && !g.p.leiTransparencia) {
        g.log(u"ATENÇÃO, ARQUIVO NÃO FOI GERADO! Necessário habilitar a Lei da Transparência para "
              "caixas modelo "_s +
              (c.tipoEmissao == 1 ? u"SAT!"_s : u"NFC-e!"_s));
        g.log(separador);
        // A warning, not an error: erros stays as it was, and encerra adds a single notice however
        // many registers stopped here.
        g.r.avisoLeiTransparencia = true;
        return;
    }
    const QString pasta = c.pasta.trimmed();
    // The empty path is tested apart because QDir takes an empty path as the current directory,
    // which would pass the exists test.
    if (pasta.isEmpty() || !QDir(pasta).exists()) {
        g.erro(u"ATENÇÃO! Arquivo NÃO gerado para o caixa "_s + c.descricao +
               u" ! Diretório informado ( "_s + pasta + u" ) não encontrado!"_s);
        return;
    }
    g.log((cliente ? u"Pesquisando produtos para "_s : u"Pesquisando dados para caixa "_s) +
          descricao);
    const QString caminho = QDir(pasta).filePath(AcrescentaSufixo(c.nomeArquivo, u".TXT"_s, 4));
    // Written as it is made; a register that fails, or a cancel, drops it.
    std::optional<ArquivoPdv> arquivo;
    // The optional is declared outside the try so that the handlers can ask the file whether
    // writing failed. It is still empty there if its constructor threw.
    try {
        arquivo.emplace(c.tipoLayout, c.versaoLayout, g.p.leiTransparencia, caminho);
        qsizetype lidos = 0;
        try {
            lidos = escreveProdutos(g, c, *arquivo);
        } catch (const std::exception &ex) {
            // A write failure goes on unchanged, since the outer handler may report it as a failed
            // copy. Other failures get the register's description added first.
            if (arquivo->falhouGravacao())
                throw;
            throw Error(u"ERRO ao escrever no arquivo de PRODUTOS para o caixa "_s + c.descricao +
                        u" !\nMsg.Original: "_s + errorMessage(ex));
        }
        // Leaves before conclui, so an empty read puts no file in the folder and counts no error.
        // The routines' model has no such exit.
        if (cliente && lidos == 0) {
            g.log(u"Produtos não localizados para gerar o arquivo do "_s + descricao);
            g.log(separador);
            return;
        }
        escreveOutrosTipos(g, c, *arquivo);
        arquivo->encerraProdutos();
        if (cliente) {
            entregaConsulta(g, c, *arquivo, caminho, nullptr);
            return;
        }
        arquivo->conclui();
    } catch (const jobs::JobCancelled &) {
        // This handler stands before the general one so that a cancel is not logged as a
        // register's error. GeraArquivosPdv does not catch it either, so encerra is skipped.
        throw;
    } catch (const std::exception &ex) {
        // The test of arquivo must precede the call on it. Failures that are not write failures,
        // such as a query's, are logged with their own message in both models.
        if (cliente && arquivo && arquivo->falhouGravacao())
            entregaConsulta(g, c, *arquivo, caminho, &ex);
        else
            g.erro(errorMessage(ex));
        return;
    }
    // Reached by the routines' model alone; the other one returned after entregaConsulta, which
    // records the path itself.
    g.r.arquivos << caminho;
    g.log(u"Arquivo de produtos gerado no diretório: "_s + caminho);
    g.log(separador);
}

// The program's own model reports only zero-rate products left out of ECF files (and, mended,
// the rates the layouts have no code for).
void relataForaDoArquivoConsulta(Geracao &g)
{
    g.log(separador);
    g.log(u"Produtos que NÃO foram enviados ao PDV por aliquota 0 de ICMS:"_s);
    // The heading already gives the zero rate as the reason, so the reason is appended only for
    // other entries, for example a rate of 7.5 without a code in the layout.
    for (const ProdutoForaPdv &f : std::as_const(g.r.foraDoArquivo))
        g.log(f.codigo + u" - "_s + f.descricao +
              (f.critica == criticaAliquotaZero ? QString() : u" - "_s + f.critica));
    g.log(separador);
    g.log(u"Estes produtos devem ter seu texto fiscal ajustado para a tributação correta de ECF "
          "(97-Não Incidência ou 98-Isenção"_s);
    g.log(u"ou 99-Substituição Tributária) para serem enviados ao PDV."_s);
    g.log(separador);
    g.r.avisos << g.p.usuario +
                      u" ATENÇÃO! Alguns produtos não foram incluídos no arquivo porque estão com "
                      "Alíquota 0 de ICMS! Verifique no LOG da tela a listagem dos produtos!"_s;
}

// listados counts the registers handed to the run, selected or not, and serves only to choose
// between the singular and plural success messages.
void encerra(Geracao &g, int listados)
{
    g.log(u"Fim do processo de geração de arquivo de produtos do PDV."_s);
    g.r.erro = g.r.erros > 0;
    if (g.r.erro)
        g.r.mensagemFinal =
            u"ATENÇÃO! Ocorreram ERROS durante a geração dos arquivos! Verifique no log em tela!"_s;
    else if (g.p.consultasCliente)
        g.r.mensagemFinal = listados == 1 ? u"Arquivo gerado e copiado com sucesso !"_s
                                          : u"Arquivos gerados e copiados com sucesso !"_s;
    else
        g.r.mensagemFinal =
            listados == 1 ? u"Arquivo gerado com sucesso !"_s : u"Arquivos gerados com sucesso !"_s;
    // Independent of the error state: products left out are reported even when the final message
    // already announces errors. Just one of the two reports runs, according to the model.
    if (!g.r.foraDoArquivo.isEmpty() && g.p.consultasCliente) {
        relataForaDoArquivoConsulta(g);
    } else if (!g.r.foraDoArquivo.isEmpty()) {
        g.log(separador);
        g.log(u"Produtos que NÃO foram incluídos no arquivo por conta de código de barras "
              "inválido(NFCe), inconsistência fiscal(NFCe) e alíquota 0 de ICMS(ECF):"_s);
        // Each line shows product and reason but no register code, so a product rejected by
        // several registers appears once for each.
        for (const ProdutoForaPdv &f : std::as_const(g.r.foraDoArquivo))
            g.log(f.codigo + u" - "_s + f.descricao + u" - "_s + f.critica);
        g.log(separador);
        g.log(u"Realize os ajustes necessários no cadastro dos produtos para que os mesmos possam "
              "ser enviados ao PDV."_s);
        g.log(u"Os produtos com alíquota 0 devem ter seu texto fiscal ajustado para a tributação "
              "correta de ECF (97-Não Incidência ou 98-Isenção ou 99-Substituição Tributária)."_s);
        g.log(separador);
        g.r.avisos << g.p.usuario +
                          u" ATENÇÃO! Alguns produtos não foram incluídos no arquivo por conta de "
                          "código de barras inválido(NFCe) E/OU inconsistência fiscal(NFCe) E/OU "
                          "alíquota 0 de ICMS(ECF)! Verifique no LOG da tela a listagem dos "
                          "produtos!"_s;
    }
    if (g.r.avisoLeiTransparencia)
        g.r.avisos << g.p.usuario + u" ATENÇÃO! Arquivo não gerado para Caixas "_s +
                          (g.p.consultasCliente ? u"SAT"_s : u"SAT/NFC-e"_s) +
                          u"! Necessário habilitar a Lei da Transparência!"_s;
}

} // namespace

// A filial of 0 or less lists the company's registers from all branches. A null ATIVO counts as
// active.
QList<CaixaGeracaoPdv> CaixasGeracaoPdv(db::Database &db, int empresa, int filial)
{
    // The columns are read by position below, so a change in this list must be matched in the
    // q.value indexes.
    QString sql = u"SELECT COD_CAIXA, COD_DIV, DESCRICAO, CFOP, TIPO_LAYOUT, VERSAO_LAYOUT, "
                  "NOME_ARQ_PRODUTOS, PATH_CAIXA, TIPO_EMISSAO, ENVIA_PROD_CFOP_UF FROM PV_CAIXAS "
                  "WHERE COD_EMP = ? AND COALESCE(ATIVO, 'S') = 'S'"_s;
    QVariantList params{empresa};
    if (filial > 0) {
        sql += u" AND COD_DIV = ?"_s;
        params << filial;
    }
    QSqlQuery q = db.exec(sql + u" ORDER BY COD_CAIXA"_s, params);
    QList<CaixaGeracaoPdv> caixas;
    while (q.next()) {
        CaixaGeracaoPdv c;
        c.codigo = q.value(0).toInt();
        c.filial = q.value(1).toInt();
        c.descricao = q.value(2).toString();
        c.cfop = q.value(3).toString();
        // Trimmed here because later code compares it exactly with "U"; a padded value would fall
        // into the checks for the other layouts. Description, file name and folder keep their
        // spaces until used.
        c.tipoLayout = q.value(4).toString().trimmed();
        c.versaoLayout = q.value(5).toString();
        c.nomeArquivo = q.value(6).toString();
        c.pasta = q.value(7).toString();
        c.tipoEmissao = q.value(8).toInt();
        c.enviaProdCfopUf = q.value(9).toString().trimmed() == u"S"_s;
        caixas << c;
    }
    return caixas;
}

bool LeiTransparenciaPdv(db::Database &db)
{
    // Just "S" after trimming enables it; a null value reads as empty text and gives false.
    return db.scalar(u"SELECT HAB_LEI_TRANSP_ECF FROM VD_PARAMETRO"_s).toString().trimmed() ==
           u"S"_s;
}

bool ConsultasClientePdv(db::Database &db)
{
    // The test is for "N": the program's own model is used when the new generation is switched
    // off, and a null or different value selects the routines' model.
    return db.scalar(u"SELECT NOVA_GERACAO_PDV FROM VD_PARAMETRO"_s).toString().trimmed() ==
           u"N"_s;
}

ResultadoGeracaoPdv GeraArquivosPdv(db::Database &db, const ParametrosGeracaoPdv &parametros,
                                    const QList<CaixaGeracaoPdv> &caixas,
                                    jobs::JobControl &controle)
{
    Geracao g{db, parametros, controle, {}};
    const bool algum = std::any_of(caixas.cbegin(), caixas.cend(),
                                   [](const CaixaGeracaoPdv &c) { return c.selecionado; });
    // Returns before the first log line and without encerra, so semSelecao is the one sign the
    // caller gets and mensagemFinal is not filled.
    if (!algum) {
        g.r.semSelecao = true;
        return g.r;
    }
    // The maximum covers unselected registers too, which is why advance below runs for each
    // register in the list and not just the generated ones.
    controle.setMaximum(int(caixas.size()));
    g.log(u"Iniciando processo de geração de arquivo de produtos do PDV."_s);
    g.log(separador);
    // Only the routines' model validates the NFC-e registers' bar codes and tax data.
    const bool nfce = !parametros.consultasCliente &&
                      std::any_of(caixas.cbegin(), caixas.cend(), [](const CaixaGeracaoPdv &c) {
                          return c.selecionado && c.tipoEmissao == 2;
                      });
    if (nfce) {
        g.log(u"Realizando validações fiscais..."_s);
        g.log(separador);
    }
    // A failed validation skips the registers of every emission type, not only NFC-e. encerra
    // still runs and reports the error counted there.
    if (!nfce || validacaoFiscal(g)) {
        for (const CaixaGeracaoPdv &c : caixas) {
            controle.checkCancel();
            if (c.selecionado)
                geraCaixa(g, c);
            controle.advance();
        }
    }
    encerra(g, int(caixas.size()));
    return g.r;
}

} // namespace tarvo::retail
