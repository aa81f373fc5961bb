#include "taxbooks/efd_contribuicoes/geracao_contribuicoes.h"

#include "framework/app/job_runner.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/statement_timeout.h"
#include "framework/db/transaction.h"
#include "taxbooks/efd/sped_catalogue.h"
#include "taxbooks/efd/sped_pipe_writer.h"
#include "taxbooks/efd_contribuicoes/gerador_contribuicoes.h"

#include <optional>

namespace tarvo::taxbooks::efd_contribuicoes {

namespace {

QString s(const char *t)
{
    return QString::fromUtf8(t);
}

const char *const kDocumental[kEntradas] = {
    "0000-Identificação",
    "0100-Dados Contabilista",
    "0110-Regime de Apuração",
    "0140-Cadastro de Estabelecimento",
    "0150-Cadastro do Participante",
    "0190-Unidades de Medida",
    "0200-Identificação do Produto",
    "0500-Plano de Contas Contábeis",
    "C100-Nota Fiscal",
    "C170-Itens da Nota Fiscal",
    "C175-Registro Analítico do Documento (cód 65)",
    "C400-Equipamento ECF(cód 02 e 2D)",
    "C405-Redução Z",
    "C481-Resumo diário por ECF(PIS)",
    "C485-Resumo diário por ECF(COFINS)",
    "C500-NF Energia Elétrica",
    "C860-Equipamento SAT-CFe",
    "C870-Resumo diário dos documentos SAT(cód 59)",
    "D100-NF de Transporte e Conhecimentos",
    "M400-Receitas: CST PIS (04,06,07,08,09 e 05 com aliq 0%)",
    "M410-Detalhamento do registro M400",
    "M800-Receitas: CST COFINS (04,06,07,08,09 e 05 com aliq 0%)",
    "M810-Detalhamento do registro M800"};

const char *const kConsolidado[kEntradas] = {
    "0000-Identificação",
    "0100-Dados Contabilista",
    "0110-Regime de Apuração",
    "0140-Cadastro de Estabelecimento",
    "0150-Cadastro do Participante",
    "0190-Unidades de Medida",
    "0200-Identificação do Produto",
    "0500-Plano de Contas Contábeis",
    "C180-Consolidação de NFe(Venda)",
    "C181-Detalhamento da Consolidação(PIS)",
    "C185-Detalhamento da Consolidação(COFINS)",
    "C190-Consolidação de NFe(Aquisição/Devolução)",
    "C191-Detalhamento da Consolidação(PIS)",
    "C195-Detalhamento da Consolidação(COFINS)",
    "C490-Consolidação de ECF",
    "C491-Det. da Consolidação por ECF(PIS)",
    "C495-Det. da Consolidação por ECF(COFINS)",
    "C500-NF Energia Elétrica",
    "D100-NF de Transporte e Conhecimentos",
    "M400-Receitas: CST PIS (04,06,07,08,09 e 05 com aliq. 0%)",
    "M410-Detalhamento do registro M400",
    "M800-Receitas: CST COFINS (04,06,07,08,09 e 05 com aliq. 0%)",
    "M810-Detalhamento do registro M800"};

void marca(QList<bool> &selecao, std::initializer_list<int> posicoes, bool valor)
{
    for (int p : posicoes)
        selecao[p - 1] = valor;
}

} // namespace

QStringList itensRegistros(ModoGeracao modo, bool aposTroca)
{
    QStringList itens;
    for (const char *t : modo == ModoGeracao::Documental ? kDocumental : kConsolidado)
        itens << s(t);
    if (modo == ModoGeracao::Documental && aposTroca) {
        itens[11] = s("C400-Equip. ECF(cód.02 e 2D)");
        itens[13] = s("C481-Resumo Diário por ECF(PIS)");
        itens[14] = s("C485-Resumo Diário por ECF(COFINS)");
        itens[19] = s(kConsolidado[19]);
        itens[21] = s(kConsolidado[21]);
    }
    return itens;
}

void aplicaSelecaoForcada(QList<bool> &selecao, ModoGeracao modo)
{
    while (selecao.size() < kEntradas)
        selecao << false;
    if (modo == ModoGeracao::Documental) {
        marca(selecao, {1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 20, 21, 22, 23}, true);
        marca(selecao, {13, 14, 15}, selecao[11]);
        selecao[17] = selecao[16];
    } else {
        marca(selecao, {1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 20, 21, 22, 23}, true);
        marca(selecao, {16, 17}, selecao[14]);
    }
}

QPair<QDate, QDate> mesDaGeracao(const QDate &dia)
{
    const QDate inicio(dia.year(), dia.month(), 1);
    return {inicio, inicio.addMonths(1).addDays(-1)};
}

int ObtemTempoLimiteContribuicoes(db::Database &db, int empresa)
{
    // the company's own row, not whichever comes first
    const int t =
        db.scalar(s("SELECT TMP_TIME_OUT FROM NF_PARAM_EFDPISCOFINS WHERE COD_EMP = ?"), {empresa})
            .toInt();
    return t > 0 ? t : 90;
}

int VersaoLeiauteContribuicoes(db::Database &db, int empresa)
{
    return db
        .scalar(s("SELECT VERSAO_LAYOUT FROM NF_PARAM_EFDPISCOFINS WHERE COD_EMP = ?"), {empresa})
        .toString()
        .trimmed()
        .toInt();
}

bool existeParametrizacao(db::Database &db, int empresa)
{
    return db.scalar(s("SELECT COUNT(*) FROM NF_PARAM_EFDPISCOFINS WHERE COD_EMP = ?"), {empresa})
               .toInt() > 0;
}

QString pastaContabilista(db::Database &db, int empresa, const QString &nome)
{
    return db
        .scalar(s("SELECT PATH_ARQUIVO FROM NF_DADOS_CONTABILISTA WHERE COD_EMP = ? AND NOME = ?"
                  " ORDER BY CRC LIMIT 1"),
                {empresa, nome})
        .toString()
        .trimmed();
}

QString mensagemSemParametrizacao()
{
    return s("Não existe parametrização configurada para empresa. Geração abortada!");
}

QString mensagemFilialNaoSelecionada()
{
    return s("Filial não selecionada!");
}

QString mensagemReciboAnterior()
{
    return s("Selecionado tipo de escrituração 1-Retificadora. O campo Recibo Anterior deve ser "
             "informado com 41 caracteres!");
}

QString perguntaSubstituirArquivo(const QString &pasta)
{
    return s("Já existe arquivo SPED salvo na pasta ") + pasta + s(" ,deseja substituir?");
}

QString perguntaSemMovimento()
{
    return s("Período não processado ou sem movimentações. Arquivo será gerado sem movimentações. "
             "Deseja continuar ?");
}

QString mensagemLeiauteNaoSuportado(int versao)
{
    return s("Versão de leiaute da EFD Contribuições não suportada: %1. Informe a versão 5 ou 6 "
             "na parametrização EFD PIS/COFINS.")
        .arg(versao);
}

bool reciboAnteriorValido(int tipoEscrituracao, const QString &recibo)
{
    return tipoEscrituracao != 1 || recibo.size() == 41;
}

QString nomeArquivoContribuicoes()
{
    return s("SPEDContribuicoes.txt");
}

QString nomeErros()
{
    return efd::EscritorSped::nomeErros();
}

DesfechoContribuicoes GeraArquivoContribuicoes(db::Database &db, TParamGeracao &param, int versao,
                                               bool comMovimento)
{
    DesfechoContribuicoes d;
    if (versao != 5 && versao != 6) {
        // an unknown layout used to end silently, as if a file had been made
        param.ErroGeracao = true;
        d.estado = DesfechoContribuicoes::Estado::Falhou;
        d.informacao = true;
        d.mensagem = mensagemLeiauteNaoSuportado(versao);
        return d;
    }
    param.ErroGeracao = false;
    efd::EscritorSped escritor(efd::CatalogoSped::contribuicoes(versao));
    jobs::Job job;
    job.titulo = s("Geração EFD Contribuições");
    job.banco = &db;
    job.trabalho = [&](db::Database &banco, jobs::JobControl &ctl) {
        // the limit holds for this run's statements only
        db::StatementTimeout limite(banco, param.TempoLimite);
        GeradorContribuicoes g(banco, param, escritor, ctl, versao);
        d.falhaInicio = !g.IniciaArquivoEFD();
        g.GeraRegistro0000();
        if (comMovimento)
            g.GeraArquivoComMovimento();
        else
            g.GeraArquivoSemMovimento();
        // the file is written whole here, or, after a refusal, only "ERRO.txt"
        if (escritor.Finaliza_SPED() == efd::EscritorSped::Falha)
            param.ErroGeracao = true;
    };
    const jobs::JobOutcome o = jobs::runJob(job);
    d.erros = escritor.erros();
    if (o.cancelado()) {
        param.ErroGeracao = true;
        d.estado = DesfechoContribuicoes::Estado::Cancelado;
    } else if (o.falhou()) {
        param.ErroGeracao = true;
        d.estado = DesfechoContribuicoes::Estado::Falhou;
        d.mensagem = (comMovimento ? s("Erro gerar arquivo SPED! Msg Org: ")
                                   : s("Erro gerar arquivo SPED - Sem movimento! Msg Org: ")) +
                     o.mensagem;
    } else if (param.ErroGeracao) {
        d.estado = DesfechoContribuicoes::Estado::ComErros;
    }
    return d;
}

} // namespace tarvo::taxbooks::efd_contribuicoes
