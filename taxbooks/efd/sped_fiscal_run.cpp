/*
 * Holds the steps around a SPED Fiscal generation: the register check list and its rules, the
 * checks and messages that precede a run, and the run itself as a job. The check list starts from
 * the company and branch parameters, and each click then passes through the rules, which rewrite
 * the map of marks by record code. The checks read the parameter, closing and document tables and
 * answer with a flag, a number or a message. The run picks the generator by layout number,
 * executes it through the job runner and reduces every ending to one outcome value. Nothing is
 * kept between calls except two constant tables.
 */
#include "taxbooks/efd/sped_fiscal_run.h"

#include "framework/db/database.h"
#include "framework/db/row_set.h"
#include "framework/db/statement_timeout.h"
#include "framework/db/transaction.h"
#include "taxbooks/efd_work_tables.h"

#include <optional>

namespace tarvo::taxbooks::efd {

namespace {

// Decodes as UTF-8 because the labels and messages carry accents, which a Latin-1 reading would
// garble.
QString s(const char *t)
{
    return QString::fromUtf8(t);
}

// Writes the same mark to several codes. Assigning through the map's index also inserts a code
// that is absent, so a mistyped code would become a new entry rather than an error.
void marca(QMap<QString, bool> &e, std::initializer_list<const char *> codigos, bool valor)
{
    for (const char *c : codigos)
        e[s(c)] = valor;
}

} // namespace

// The labels of the check list in display order. The first four characters of each are its record
// code, so the wording after them may change freely, but the code must stay in front and be
// unique: two labels with one code would share a single mark.
const QStringList &itensRegistrosSped()
{
    static const QStringList itens{
        s("0000-Identificação"),
        s("0005-Dados Complementares da Entidade"),
        s("0015-Dados do Contribuinte Substituto"),
        s("0100-Dados Contabilista"),
        s("0150-Cadastro do Participante"),
        s("0190-Unidades de Medida"),
        s("0200-Identificação do Produto"),
        s("0210-Consumo Específico Padronizado"),
        s("0220-Fatores de Conversão de Unidade"),
        s("0400-Naturezas de Operação"),
        s("0500-Plano de Contas Contábeis"),
        s("C100-Nota Fiscal"),
        s("C101-Operações Interestaduais(Consumidor final Não Contribuinte)"),
        s("C105-Operações com ICMS ST"),
        s("C114-Cupom Fiscal Referenciado"),
        s("C170-Todos Itens da Nota Fiscal"),
        s("C176-Ressarcimento de ICMS"),
        s("C190-Registro Analítico do Documento"),
        s("C191-Informações de Fundo de Combate à Pobreza"),
        s("C195-Observações do Lançamento Fiscal"),
        s("C197-Outras Obrigações Tributárias"),
        s("C400-Equip. ECF(cód.02 e 2D)"),
        s("C405-Redução Z"),
        s("C420-Totalizadores Parciais da Redução Z"),
        s("C460-Documento Fiscal Emitido por ECF"),
        s("C470-Itens do Documento Fiscal Emitido por ECF"),
        s("C490-Registro Analítico do Mov. Diário"),
        s("C500-NF Energia Elétrica"),
        s("C800-Cupom Fiscal Eletrônico - SAT (CFe-SAT) (Código 59)"),
        s("C850-Registro Analítico do CFe-SAT (Código 59)"),
        s("C860-Identificação do Equipamento SAT-CFe"),
        s("C890-Resumo diário do CFe-SAT (Código 59) por Equipamento SAT-CFe"),
        s("D100-NF de Transporte e Conhecimentos"),
        s("E100-Período de Apuração do ICMS"),
        s("E110-Apuração do ICMS-Operações Próprias"),
        s("E111-Ajuste/Benefício/Incentivo da Apuração do ICMS"),
        s("E115-Informações Adicionais da Apuração"),
        s("E116-Obrigações do ICMS à Recolher"),
        s("E200-Período de Apuração do ICMS-ST"),
        s("E210-Apuração do ICMS-ST"),
        s("E250-Obrigações do ICMS-ST Recolhido"),
        s("E300-Período referente - DIFAL"),
        s("E310-Apuração por UF - DIFAL"),
        s("E316-Obrigações do ICMS à Recolher - DIFAL"),
        s("E500-Período de apuração do IPI "),
        s("E510-Consolidação dos valores do IPI "),
        s("E520-Apuração do IPI"),
        s("H005-Totais do Inventário"),
        s("H010-Inventário"),
        s("K010: Informação sobre o tipo de leiaute (Simplificado/Completo)"),
        s("K100-Período de Apuração do ICMS/IPI"),
        s("K200-Estoque Escriturado"),
        s("K220-Outras Movimentações Internas entre Mercadorias"),
        s("K230-Itens Produzidos"),
        s("K235-Insumos Consumidos"),
        s("K250-Industrialização Efetuada por Terceiros - Itens Produzidos"),
        s("K255-Industrialização Efetuada por Terceiros - Insumos Consumidos"),
        s("K270-Correção de Apontamento dos Registros K220, K230 e K250"),
        s("K275-Correção de Apontamento e Retorno dos Registros K220, K235 e K255"),
        s("K280-Correção de Apontamento - Estoque Escriturado"),
        s("1100-Registro de Informações sobre Exportação"),
        s("1105-Documentos Fiscais de Exportação"),
        s("1110-Operações de Exportação Indireta - Mercadorias de Terceiros"),
        s("1601-Operações com Instrumentos de Pagamentos Eletrônicos")};
    return itens;
}

// Taking a fixed four characters, rather than splitting at the dash, also serves the label that
// uses a colon: "K010: Informação..." gives "K010".
QString codigoDoItemSped(const QString &item)
{
    return item.left(4);
}

// Reads the company row and then the branch row. When one of them is missing, its fields keep the
// defaults of the struct.
ParametrosListaSped ParametrosListaSped::le(db::Database &db, int empresa, int filial)
{
    ParametrosListaSped p;
    QSqlQuery e = db.exec(s("SELECT IND_TIPO_ATIV, BLOCO_K_PADRAO FROM NF_PARAM_EFDPISCOFINS"
                            " WHERE COD_EMP = ?"),
                          {empresa});
    if (e.next()) {
        bool ok = false;
        const int ativ = e.value(0).toString().trimmed().toInt(&ok);
        // The conversion flag is tested as well as the value because a blank or NULL column also
        // converts to 0. Thus "0" makes the company industrial, while "" and "1" do not.
        p.industrial = ok && ativ == 0;
        p.blocoKPadrao = e.value(1).toString().trimmed() == u"S";
    }
    QSqlQuery f = db.exec(s("SELECT ENVIA_REGISTRO_0210, ENV_C197_RJ, LEIAUTE_K010, REGISTRO_1601"
                            " FROM NF_PARAM_SPED_FILIAL WHERE COD_EMP = ? AND COD_DIV = ?"),
                          {empresa, filial});
    if (f.next()) {
        p.envia0210 = f.value(0).toString() == u"S";
        p.envC197Rj = f.value(1).toString() == u"S";
        p.leiauteK010 = f.value(2).toInt();
        p.registro1601 = f.value(3).toString() == u"S";
    }
    return p;
}

// Builds the first state of the list: every code is entered as false, then the groups below are
// switched on. Codes that no group names stay off, such as C170, C176, H005 and H010.
QMap<QString, bool> marcacaoInicialSped(const ParametrosListaSped &p)
{
    QMap<QString, bool> e;
    for (const QString &item : itensRegistrosSped())
        e[codigoDoItemSped(item)] = false;
    marca(e,
          {"0000", "0005", "0015", "0100", "0150", "0190", "0200", "0220", "0400", "0500", "C100",
           "C101", "C105", "C114", "C190", "C191", "C400", "C405", "C420", "C460", "C470", "C490",
           "C500", "C800", "C850", "C860", "C890", "D100", "E100", "E110", "E111", "E116", "E200",
           "E210", "E250", "E300", "E310", "E316", "1100", "1105", "1110"},
          true);
    e[s("0210")] = p.envia0210;
    marca(e, {"C195", "C197", "E115"}, p.envC197Rj);
    marca(e, {"E500", "E510", "E520"}, p.industrial);
    marca(e, {"K010", "K100", "K200", "K220", "K230", "K250", "K270", "K280"}, p.blocoKPadrao);
    // These three need both the block K default and a layout other than 0. With blocoKPadrao true
    // and leiauteK010 0, K230 starts marked and K235 does not.
    marca(e, {"K235", "K255", "K275"}, p.blocoKPadrao && p.leiauteK010 != 0);
    return e;
}

// The notice about ticking C170, the case in which aplicaRegrasMarcacaoSped returns true.
QString avisoItensSaidaC170()
{
    return s("Esse tipo de geração deve ser utilizado afim de se realizar a integração com outros "
             "sistemas; a validação do arquivo do SPED Fiscal com os itens da saída implica em "
             "avaliar demonstração do Registro de Ressarcimentos(C176).O Check desse registro "
             "estando desmarcado gera apenas itens da entrada.");
}

// Brings the whole list back to a consistent state after one click. The map must already hold the
// new state of the clicked code, since the rules read it from there. Rules without a test on the
// clicked code are reapplied on every click that reaches them. The result is true only when C170
// has just been ticked.
bool aplicaRegrasMarcacaoSped(QMap<QString, bool> &e, const QString &clicado,
                              const ParametrosListaSped &p)
{
    // Reads the map at the moment of the call, so a rule sees what the rules before it wrote. An
    // absent code reads as false and is not inserted.
    const auto v = [&e](const char *c) { return e.value(s(c)); };
    const auto is = [&clicado](const char *c) { return clicado == s(c); };
    bool aviso = false;
    // Mandatory codes go back to true whichever item was clicked, so the user cannot untick them.
    // 0500 starts marked too but is not in this list, so unticking it holds.
    marca(e,
          {"0000", "0005", "0015", "0100", "0150", "0190", "0200", "0220", "0400", "C100", "C101",
           "C105", "C114"},
          true);
    e[s("0210")] = p.envia0210;
    // C176 depends on C170. Ticking C170 ticks C176 as well, and unticking it clears C176. Ticking
    // C176 alone while C170 is off is undone, but with C170 on, C176 can be toggled freely.
    if (is("C170") && v("C170")) {
        aviso = true;
        e[s("C176")] = true;
    } else if ((is("C176") || is("C170")) && !v("C170")) {
        e[s("C176")] = false;
    }
    marca(e, {"C190", "C191"}, true);
    marca(e, {"C195", "C197"}, p.envC197Rj);
    // The detail records of C400 have no choice of their own: they copy its mark on every click.
    marca(e, {"C405", "C420", "C460", "C470", "C490"}, v("C400"));
    marca(e, {"C500", "C800", "C850", "C860", "C890", "D100", "E100", "E110", "E111"}, true);
    e[s("E115")] = p.envC197Rj;
    marca(e, {"E116", "E200", "E210", "E250", "E300", "E310", "E316"}, true);
    marca(e, {"E500", "E510", "E520"}, p.industrial);
    e[s("H010")] = v("H005");
    const bool k010 = v("K010");
    // Only a click on K010 itself spreads its mark to the rest of block K, so later choices on
    // single records survive clicks elsewhere.
    if (is("K010")) {
        marca(e, {"K100", "K200", "K220", "K230", "K250", "K270", "K280"}, k010);
        // Equals k010 with the exception of layout 0. Ticking K010 gives false under layout 0 and
        // true under layout 1; unticking it gives false under both.
        marca(e, {"K235", "K255", "K275"}, p.leiauteK010 == 0 && k010 ? false : k010);
    }
    e[s("K100")] = k010;
    // The closing rules of block 1, shared as a lambda so that they run at the normal end. The
    // early returns below bypass them and leave 1105, 1110 and 1601 as they were.
    const auto fim = [&] {
        marca(e, {"1105", "1110"}, v("1100"));
        e[s("1601")] = p.registro1601;
        return aviso;
    };
    // From here on, each test refuses a block K record clicked while K010 is off, by clearing the
    // mark just made.
    if (is("K200") && !k010) {
        e[s("K200")] = false;
        return aviso; // the rules end here
    }
    if (is("K220") || is("K230")) {
        if (!k010) {
            marca(e, {"K220", "K230"}, false);
            return aviso;
        }
        // K220 leads this pair: whichever of the two was clicked, K230 ends with the mark of K220.
        e[s("K230")] = v("K220");
    }
    if (is("K235") || is("K250")) {
        if (!k010) {
            marca(e, {"K235", "K250"}, false);
            return aviso;
        }
        // K235 leads here in the same way, and K250 takes its mark.
        e[s("K250")] = v("K235");
    }
    if (is("K255") || is("K270")) {
        if (!k010)
            marca(e, {"K255", "K270"}, false);
        // K270 takes the mark of K255. With K010 off there is no early return: both were just
        // cleared, so this copies false and the closing rules still run.
        e[s("K270")] = v("K255");
    }
    if (is("K275") && !k010)
        e[s("K275")] = false;
    return fim();
}

// Returns an empty string when the month is accepted, otherwise the message to show. The length is
// tested first, so "4/2016" gets the request to fill in the field, while "13/2016" reaches the
// month range and gets the incorrect date message.
QString validaMesAnoInventario(const QString &mesAno)
{
    const QString t = mesAno.trimmed();
    if (t.size() != 7)
        return s("Informe mês e ano base para o Inventário!");
    bool ok = false;
    const int mes = t.left(2).toInt(&ok);
    if (!ok || mes < 1 || mes > 12)
        return s("Informação de data incorreta para Inventário!");
    return {};
}

bool existeParametrizacaoSped(db::Database &db, int empresa)
{
    return db.scalar(s("SELECT COUNT(*) FROM NF_PARAM_EFDPISCOFINS WHERE COD_EMP = ?"), {empresa})
               .toInt() > 0;
}

QString mensagemSemParametrizacao()
{
    return s("Não existe parametrização configurada para empresa. Geração abortada!");
}

// Returns an empty string when the closing exists and is not open, otherwise a text that tells why
// not. A month that is not seven characters long gives "-" without a search, which still differs
// from the empty result. For "04/2016" the search uses month 4 and year 2016.
QString VerificaFechamentoCustoMedio(db::Database &db, int empresa, int filial,
                                     const QString &mesAno)
{
    const QString t = mesAno.trimmed();
    if (t.size() != 7)
        return s("-");
    // the company's branch: the branch code alone would find another company's closing
    QSqlQuery q = db.exec(s("SELECT STATUS_FECHADO FROM NF_FECHTO_CUSTOMEDIO WHERE COD_EMP = ?"
                            " AND COD_DIV = ? AND MES = ? AND ANO = ?"),
                          {empresa, filial, t.left(2).toInt(), t.right(4).toInt()});
    if (!q.next())
        return s("Não existe registro de fechamento do custo médio referente ao mês e ano "
                 "posicionados no inventário.\r\rPara realizar a geração do arquivo SPED FISCAL, "
                 "por gentileza cadastrar e processar o fechamento do custo médio!");
    // Only the exact word "Aberto", apart from surrounding spaces, counts as open; any other
    // status passes.
    if (q.value(0).toString().trimmed() == u"Aberto")
        return s("Fechamento do custo médio referente ao mês e ano posicionados no inventário "
                 "estão com o status como \"Aberto\".\r\rPara realizar a geração do arquivo "
                 "SPED FISCAL, por gentileza processar o fechamento do custo médio!");
    return {};
}

// The closing is stored under a text month, so the date is formatted the same way: 15 April 2016
// searches for "04/2016". Uppercase MM is the month in Qt formats.
bool ExisteFechamentoEstoque(db::Database &db, int empresa, int filial, const QDate &inicio)
{
    return db.scalar(s("SELECT COUNT(*) FROM NF_FECHTO_ESTOQUE WHERE COD_EMP = ? AND COD_FIL = ?"
                       " AND MES_ANO = ?"),
                     {empresa, filial, inicio.toString(s("MM/yyyy"))})
               .toInt() > 0;
}

QString perguntaBlocoKSemFechamento(const QString &usuario)
{
    return usuario + s(", ATENÇÃO!\rPara geração dos registros do Bloco K é necessário realizar o "
                       "processamento do Custo Médio.\rNão foram encontrados registros deste "
                       "processamento para esta filial neste período de geração.\rDeseja "
                       "continuar?");
}

// A missing row, a NULL, zero or a negative limit all fall back to 90, so the result is always
// positive.
int ObtemTempoLimite(db::Database &db, int empresa)
{
    // the company's own row, not whichever comes first
    const int t =
        db.scalar(s("SELECT TMP_TIME_OUT FROM NF_PARAM_EFDPISCOFINS WHERE COD_EMP = ?"), {empresa})
            .toInt();
    return t > 0 ? t : 90;
}

// A missing row or a text that is not a number gives 0, which GeraArquivoSped refuses as an
// unsupported layout.
int versaoLeiauteSpedFiscal(db::Database &db, int empresa)
{
    return db
        .scalar(s("SELECT VERSAO_LAYOUT_SPED_FISCAL FROM NF_PARAM_EFDPISCOFINS"
                  " WHERE COD_EMP = ?"),
                {empresa})
        .toString()
        .trimmed()
        .toInt();
}

// The folder belongs to the pair of company and CRC. The result is empty when the accountant has
// no row or no folder is filled in.
QString pastaSpedFiscalDoContabilista(db::Database &db, int empresa, const QString &crc)
{
    return db
        .scalar(s("SELECT PATH_ARQUIVO_SPED_FISCAL FROM NF_DADOS_CONTABILISTA"
                  " WHERE COD_EMP = ? AND CRC = ?"),
                {empresa, crc})
        .toString()
        .trimmed();
}

// Answers true only when every search that applies to the chosen kind of generation came back
// empty. The first one with rows settles the answer and spares the others.
bool periodoSemLancamentosSped(db::Database &db, const TParamGeracao &p)
{
    if (!p.GeraCompleto)
        return false; // a block K run makes no period search of its own
    // The searches take a branch list, so branch 3 is passed as "(3)".
    const QString filial = QStringLiteral("(%1)").arg(p.CodFilial);
    if (!SP_ERP_CONSPER_NFC100(db, {.PCOD_EMP = p.empresa,
                                    .PCOD_DIV = filial,
                                    .PDT_INI = p.DataInicial,
                                    .PDT_FIM = p.DataFinal,
                                    .PTIPO = p.Geracao})
             .isEmpty())
        return false;
    // These two searches count only for all documents (0) or entries (2). For exits (1) and PDV
    // (3) the first search alone decides.
    if (p.Geracao == 0 || p.Geracao == 2)
        if (!SP_ERP_CONS_EFD_REGC500(db, p.empresa, filial, p.DataInicial, p.DataFinal).isEmpty() ||
            !PRC_ERP_CONS_EFD_REGD100(db, p.empresa, filial, p.DataInicial, p.DataFinal).isEmpty())
            return false;
    return true;
}

QString mensagemPeriodoSemLancamentos()
{
    return s("Período informado sem lançamentos processados para geração do arquivo SPED Fiscal!");
}

// Runs one generation as a job and translates its ending into DesfechoSped. Generator failures
// that reach the job come back in the result rather than as exceptions. param is changed too:
// ErroGeracao becomes true on a cancel or failure. It is not set back to false here, so a param
// whose flag is already true cannot end as a clean run.
DesfechoSped GeraArquivoSped(db::Database &db, TParamGeracao &param, int versao)
{
    using Gerador = ResultadoSped (*)(db::Database &, TParamGeracao &, jobs::JobControl &);
    static const QMap<int, Gerador> geradores{{13, GeraSpedFiscal013}, {14, GeraSpedFiscal014},
                                              {15, GeraSpedFiscal015}, {16, GeraSpedFiscal016},
                                              {17, GeraSpedFiscal017}, {18, GeraSpedFiscal018}};
    DesfechoSped d;
    // The explicit nullptr makes an unlisted layout testable: 12 or 0 finds no entry and is
    // refused before any job starts.
    const Gerador gerador = geradores.value(versao, nullptr);
    if (!gerador) {
        // an unknown layout used to end silently, as if a file had been made
        param.ErroGeracao = true;
        d.estado = DesfechoSped::Estado::Falhou;
        d.informacao = true;
        d.mensagem =
            QStringLiteral("Versão de leiaute do SPED Fiscal não suportada: %1.").arg(versao);
        return d;
    }
    param.IndMovimento = s("0");
    // These locals are filled inside the job and read after it. If the generator throws, the
    // assignment never happens, so the outcome carries no error lines and a count of 0.
    ResultadoSped resultado;
    FalhaGeracaoSped falha(QString{});
    bool falhou = false;
    jobs::Job job;
    job.titulo = s("Geração SPED FISCAL");
    job.banco = &db;
    // Captures by reference, which relies on runJob returning only when the work has ended.
    job.trabalho = [&](db::Database &banco, jobs::JobControl &ctl) {
        try {
            // The time limit holds for this run's searches only.
            db::StatementTimeout limite(banco, param.TempoLimite);
            resultado = gerador(banco, param, ctl);
        } catch (const FalhaGeracaoSped &f) {
            // Caught here, inside the work, to keep the informacao flag along with the message.
            // The job then ends normally, so falhou is the only trace of the failure. Other
            // exceptions, the cancel among them, pass on to the job runner.
            falha = f;
            falhou = true;
        }
    };
    const jobs::JobOutcome o = jobs::runJob(job);
    d.erros = resultado.erros;
    d.linhas = resultado.linhas;
    // The order matters: a cancel wins over everything, and falhou comes before the job's own
    // failure because only it has the generator's message and flag.
    if (o.cancelado()) {
        param.ErroGeracao = true;
        d.estado = DesfechoSped::Estado::Cancelado;
    } else if (falhou) {
        param.ErroGeracao = true;
        d.estado = DesfechoSped::Estado::Falhou;
        d.mensagem = falha.message();
        d.informacao = falha.informacao();
    } else if (o.falhou()) {
        // any exception fails the run: the file was never finished
        param.ErroGeracao = true;
        d.estado = DesfechoSped::Estado::Falhou;
        d.mensagem = o.mensagem;
    } else if (param.ErroGeracao) {
        // The generator returned normally but had set ErroGeracao, so the run finished with
        // refusals, whose lines are in d.erros. With none of these cases, the state keeps its
        // default.
        d.estado = DesfechoSped::Estado::ComErros;
    }
    return d;
}

} // namespace tarvo::taxbooks::efd
