#include "taxbooks/integracao_contabil/geracao_integracao.h"

#include "framework/app/job_runner.h"
#include "framework/core/errors.h"
#include "framework/db/counters.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_file.h"
#include "taxbooks/integracao_contabil/fontes_integracao.h"
#include "taxbooks/integracao_contabil/gravador_integracao.h"

#include <QSaveFile>

namespace tarvo::taxbooks {

using namespace Qt::StringLiterals;

namespace {

const QString kSemDados = u"Não há dados para geração no período especificado."_s;

// A source of the file: the period's rows of one search.
using FonteIntegracao = db::RowSet (*)(db::Database &, int, int, const QDate &, const QDate &);

// A source's rows; a run's control sees each source read and may stop it before the next.
db::RowSet abre(db::Database &db, jobs::JobControl *ctl, FonteIntegracao rotina,
                const PedidoIntegracao &p)
{
    if (ctl)
        ctl->checkCancel();
    db::RowSet r = rotina(db, p.empresa, p.filial, p.inicio, p.fim);
    if (ctl)
        ctl->advance();
    return r;
}

// Runs `passo`, a failure of which stops the run with `texto` before its own message.
template <class Passo> void guarda(const QString &texto, Passo &&passo)
{
    try {
        passo();
    } catch (const jobs::JobCancelled &) {
        throw;
    } catch (const std::exception &e) {
        throw Error(texto + errorMessage(e));
    }
}

struct Fonte {
    FonteIntegracao rotina;
    bool tipoLancPorTipoDoc = false; // Folhamatic position 328
    QString erro;                    // Folhamatic: the source's message
};

const QList<Fonte> &fontesFolhamatic(MovimentoIntegracao m)
{
    static const QString cr = u"Erro ao gerar registro CR. Problema na liquidação do dia: "_s;
    static const QString crJuros =
        u"Erro ao gerar registro CR - juros e descontos. Problema na liquidação do dia: "_s;
    static const QString cpJuros =
        u"Erro ao gerar registro CP - juros e descontos. Problema na liquidação do dia: "_s;
    static const QList<Fonte> receber{
        {&PRC_ERP_INTEGRACAO_CONTABIL_CR, false, cr},
        {&PRC_ERP_INTEGRACAO_CONTABIL_CR_CF, false, cr},
        {&PRC_ERP_INTEGRACAO_CONTABIL_CR_JUROSDESCONTOS, true, crJuros}};
    static const QList<Fonte> pagar{
        {&PRC_ERP_INTEGRACAO_CONTABIL_CP_DESP, true,
         u"Erro ao gerar registro CP - despesas. Problema na liquidação do dia: "_s},
        {&PRC_ERP_INTEGRACAO_CONTABIL_CP_FORN, true,
         u"Erro ao gerar registro CP - fornecedores. Problema na liquidação do dia: "_s},
        {&PRC_ERP_INTEGRACAO_CONTABIL_CP_DESP_JUROSDESCONTOS, true, cpJuros},
        {&PRC_ERP_INTEGRACAO_CONTABIL_CP_FORN_JUROSDESCONTOS, true, cpJuros}};
    return m == MovimentoIntegracao::Receber ? receber : pagar;
}

// Each source with whether it reads expense titles.
QList<std::pair<FonteIntegracao, bool>> fontesCucaFresca(MovimentoIntegracao m)
{
    if (m == MovimentoIntegracao::Receber)
        return {{&PRC_ERP_INTEGRACAO_CONTABIL_CUCAFRESCA_CR, false}};
    return {{&PRC_ERP_INTEGRACAO_CONTABIL_CUCAFRESCA_FORCP, false},
            {&PRC_ERP_INTEGRACAO_CONTABIL_CUCAFRESCA_DESCP, true}};
}

void geraFolhamatic(db::Database &db, jobs::JobControl *ctl, const PedidoIntegracao &p,
                    ArquivoIntegracao &arquivo, ResultadoIntegracao &r)
{
    for (const Fonte &f : fontesFolhamatic(p.movimento)) {
        const db::RowSet rows = abre(db, ctl, f.rotina, p);
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const QString dia =
                db::toDate(rows.value(i, u"DATA_ESCRITURACAO"_s)).toString(u"dd/MM/yyyy"_s);
            guarda(f.erro + dia + u". Msg. Original: "_s,
                   [&] { GravaRegistroFolhamatic(arquivo, rows, i, f.tipoLancPorTipoDoc); });
            ++r.registros;
        }
    }
}

void geraCucaFresca(db::Database &db, jobs::JobControl *ctl, const PedidoIntegracao &p,
                    ArquivoIntegracao &arquivo, ResultadoIntegracao &r)
{
    const QString erro = p.movimento == MovimentoIntegracao::Receber
                             ? u"Erro ao gerar registro CR! "_s
                             : u"Erro ao gerar registro CP! "_s;
    for (const auto &fonte : fontesCucaFresca(p.movimento)) {
        const db::RowSet rows = abre(db, ctl, fonte.first, p);
        const bool despesas = fonte.second;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            guarda(erro, [&] { GravaRegistroCucaFresca(arquivo, rows, i, despesas); });
            ++r.registros;
        }
    }
}

void geraContimatic(db::Database &db, jobs::JobControl *ctl, const PedidoIntegracao &p,
                    ArquivoIntegracao &arquivo, ResultadoIntegracao &r)
{
    const bool receber = p.movimento == MovimentoIntegracao::Receber;
    const QString erro = receber
                             ? u"Erro ao pesquisar liquidação C.R - Registro LC 1. Msg Orig :"_s
                             : u"Erro ao pesquisar liquidação C.P - Registro LC 1. Msg Orig :"_s;
    const db::RowSet rows = abre(
        db, ctl, receber ? &SP_ERP_INTEGRACAO_CONTIMATIC_CR : &SP_ERP_INTEGRACAO_CONTIMATIC_CP, p);
    r.haDados = !rows.isEmpty();
    if (!r.haDados)
        r.aviso = u"Período sem movimentação."_s;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        guarda(erro, [&] { GravaRegistroContimatic(arquivo, rows, i); });
        ++r.registros;
    }
}

// Prosoft LC1, DataPlus and Prosis: one record per row; expense rows without a credit
// account are passed over.
void geraSimples(db::Database &db, jobs::JobControl *ctl, const PedidoIntegracao &p,
                 ArquivoIntegracao &arquivo, ResultadoIntegracao &r)
{
    QList<std::pair<FonteSimples, FonteIntegracao>> fontes;
    if (p.movimento == MovimentoIntegracao::Receber)
        fontes = {{FonteSimples::Receber, &SP_ERP_INTEGRACAO_CONTABIL}};
    else
        fontes = {{FonteSimples::Pagar, &SP_ERP_INTEGRACAO_CONTABIL_CP},
                  {FonteSimples::PagarDespesas, &SP_ERP_INTEGRACAO_CONTABIL_CP_DESP}};
    int sequencia = 1;
    for (const auto &fonte : fontes) {
        const db::RowSet rows = abre(db, ctl, fonte.second, p);
        for (qsizetype i = 0; i < rows.size(); ++i) {
            if (fonte.first == FonteSimples::PagarDespesas &&
                rows.value(i, u"CONTA_CREDITO_COD_ACESSO"_s).toString().trimmed().isEmpty())
                continue;
            if (p.layout == LayoutIntegracao::Prosoft)
                GravaLC1Prosoft(arquivo, sequencia++, fonte.first, rows, i);
            else if (p.layout == LayoutIntegracao::DataPlus)
                GravaRegistroDataPlus(arquivo, rows, i);
            else
                GravaRegistroProsis(arquivo, fonte.first, rows, i,
                                    fonte.first == FonteSimples::Pagar ? p.historicoFornecedor
                                                                       : p.historicoDespesa);
            ++r.registros;
        }
    }
    r.haDados = r.registros > 0;
}

struct ParteProsoft {
    ParteDobrada parte;
    FonteIntegracao cabecalho;
    db::RowSet (*detalhe)(db::Database &, const IntegracaoContabilDetalhe_Args &);
    QString contaBanco;     // header column of the bank account
    QString erroCabecalhos; // opening the header search
    QString erroDetalhes;   // opening the detail search
    QString erroLote;       // writing a batch, followed by the day
};

QList<ParteProsoft> partesDobrada(MovimentoIntegracao m)
{
    if (m == MovimentoIntegracao::Receber) {
        const QString pesquisa = u"Erro ao pesquisar liquidação C.R - Registro LC 1. Msg Orig :"_s;
        return {{ParteDobrada::Receber, &PRC_ERP_INTEGRACAO_CONTABIL_CR_LC1_DET,
                 &PRC_ERP_INTEGRACAO_CONTABIL_CR_LC2, u"CONTA_DEBITO_COD_ACESSO"_s, pesquisa,
                 pesquisa,
                 u"Erro ao gerar registro LC 1. Referente problema na liquidação do dia: "_s}};
    }
    return {{ParteDobrada::Fornecedores, &PRC_ERP_INTEGRACAO_CONTABIL_CP_FORN_LC1_DET,
             &PRC_ERP_INTEGRACAO_CONTABIL_CP_FORN_LC2, u"CONTA_CREDITO_COD_ACESSO"_s,
             u"Erro ao pesquisar liquidação C.P - Ref. títulos de fornecedores - Registro LC 1. "
             "Msg Orig :"_s,
             u"Erro ao pesquisar liquidação C.P - Ref. títulos de fornecedores - Registro LC 2. "
             "Msg Orig :"_s,
             u"Erro ao gerar registro LC 1 - Dados de Fornecedores. Referente problema na "
             "liquidação do dia: "_s},
            {ParteDobrada::Despesas, &PRC_ERP_INTEGRACAO_CONTABIL_CP_DESP_LC1_DET,
             &PRC_ERP_INTEGRACAO_CONTABIL_CP_DESP_LC2, u"CONTA_CREDITO_COD_ACESSO"_s,
             u"Erro ao pesquisar liquidação C.P - Referente títulos de contas de despesa - "
             "Registro LC 1. Msg Orig :"_s,
             u"Erro ao pesquisar liquidação C.P - referente a títulos de contas de despesa - "
             "Registro LC 1. Msg Orig :"_s,
             u"Erro ao gerar registro LC 1 - Dados de Despesa. Referente problema referente a "
             "liquidação do dia: "_s}};
}

void geraPartidaDobrada(db::Database &db, jobs::JobControl *ctl, const PedidoIntegracao &p,
                        ArquivoIntegracao &arquivo, ResultadoIntegracao &r)
{
    const QList<ParteProsoft> partes = partesDobrada(p.movimento);
    int sequencia = 1;
    for (const ParteProsoft &parte : partes) {
        db::RowSet cabecalhos;
        guarda(parte.erroCabecalhos, [&] { cabecalhos = abre(db, ctl, parte.cabecalho, p); });
        r.haDados = r.haDados || !cabecalhos.isEmpty();
        for (qsizetype i = 0; i < cabecalhos.size(); ++i) {
            const QDate dia = db::toDate(cabecalhos.value(i, u"DATA_ESCRITURACAO"_s));
            if (ctl)
                ctl->checkCancel();
            db::RowSet detalhes;
            guarda(parte.erroDetalhes, [&] {
                detalhes = parte.detalhe(
                    db, {.PCOD_EMP = p.empresa,
                         .PCOD_DIV = p.filial,
                         .PDT_PAGTO = dia,
                         .PCOD_INTCTB = cabecalhos.value(i, parte.contaBanco).toString(),
                         .PDESC_INTCTB = cabecalhos.value(i, u"FORMA_PAGTO"_s).toString()});
            });
            guarda(parte.erroLote + dia.toString(u"dd/MM/yyyy"_s) + u" "_s, [&] {
                sequencia = GravaLotesPartidaDobrada(arquivo, sequencia, parte.parte, cabecalhos, i,
                                                     detalhes);
            });
            r.registros += int(detalhes.size());
        }
    }
    if (!r.haDados)
        r.aviso = kSemDados;
}

} // namespace

const QList<CampoPreview> &CamposPreviewFolhamatic()
{
    static const QList<CampoPreview> campos{{u"sData"_s, 10, u"Data"_s},
                                            {u"sCodContaDebito"_s, 18, u"Cód.Conta a Débito"_s},
                                            {u"sCodContaCredito"_s, 18, u"Cód.Conta a Crédito"_s},
                                            {u"sCodHist"_s, 4, u"Cód.Hist."_s},
                                            {u"sValorLanc"_s, 12, u"Valor Lanç."_s},
                                            {u"sComplementoHist"_s, 143, u"Complemento Hist."_s},
                                            {u"sNomeDigitador"_s, 20, u"Usuário"_s},
                                            {u"sTipoMov"_s, 20, u"Tipo Mov."_s},
                                            {u"sCodCentroCustoDebito"_s, 20, u"CCCD"_s, false},
                                            {u"sValorCentroCustoDebito"_s, 20, u"CLCCD"_s, false},
                                            {u"sCodCentroCustoCredito"_s, 20, u"CCCC"_s, false},
                                            {u"sValorCentroCustoCredito"_s, 20, u"VLCCC"_s, false},
                                            {u"sTipoLanc"_s, 1, u"Tipo Lanç."_s},
                                            {u"sCodParticipante"_s, 4, u"Cód.Participante"_s},
                                            {u"sNumeroArq"_s, 10, u"Núm.Arq."_s, false}};
    return campos;
}

QList<QStringList> LinhasPreviewFolhamatic(db::Database &db, const PedidoIntegracao &p)
{
    QList<FonteIntegracao> rotinas;
    for (const Fonte &f : fontesFolhamatic(p.movimento))
        rotinas << f.rotina;
    // payables preview suppliers first, unlike the file
    if (p.movimento == MovimentoIntegracao::Pagar)
        rotinas = {rotinas[1], rotinas[0], rotinas[2], rotinas[3]};
    static const QStringList colunas{u"CONTA_DEBITO_COD_ACESSO"_s,
                                     u"CONTA_CREDITO_COD_ACESSO"_s,
                                     u"COD_HISTORICO"_s,
                                     u"VALOR_LANCAMENTO"_s,
                                     u"COMPLEMENTO_HISTORICO"_s,
                                     u"NOME_DIGITADOR"_s,
                                     u"TIPO_MOVIMENTO"_s,
                                     u"COD_CENTRO_CUSTO_DEBITO"_s,
                                     u"VALOR_LANC_CENTRO_CUSTO_DEBITO"_s,
                                     u"COD_CENTRO_CUSTO_CREDITO"_s,
                                     u"VALOR_LANC_CENTRO_CUSTO_CREDITO"_s,
                                     u"TIPO_LANC"_s,
                                     u"COD_PARTICIPANTE"_s,
                                     u"NUMERO_ARQUIVAMENTO"_s};
    QList<QStringList> linhas;
    for (FonteIntegracao rotina : rotinas) {
        const db::RowSet rows = abre(db, nullptr, rotina, p);
        for (qsizetype i = 0; i < rows.size(); ++i) {
            QStringList l{
                db::toDate(rows.value(i, u"DATA_ESCRITURACAO"_s)).toString(u"dd/MM/yyyy"_s)};
            for (const QString &c : colunas) {
                const QVariant v = rows.value(i, c);
                if (c == u"COD_HISTORICO"_s)
                    l << QString::number(v.toInt()).rightJustified(4, u'0');
                else if (c == u"VALOR_LANCAMENTO"_s)
                    l << QString::number(v.toDouble(), 'f', 2);
                else
                    l << v.toString().trimmed();
            }
            linhas.append(l);
        }
    }
    return linhas;
}

bool HaMovimento(db::Database &db, const PedidoIntegracao &p)
{
    if (p.layout == LayoutIntegracao::Folhamatic) {
        for (const Fonte &f : fontesFolhamatic(p.movimento))
            if (!abre(db, nullptr, f.rotina, p).isEmpty())
                return true;
        return false;
    }
    for (const auto &fonte : fontesCucaFresca(p.movimento))
        if (!abre(db, nullptr, fonte.first, p).isEmpty())
            return true;
    return false;
}

ResultadoIntegracao GeraIntegracaoContabil(db::Database &db, const PedidoIntegracao &p,
                                           jobs::JobControl *ctl)
{
    if (p.filial <= 0)
        throw Error(u"Cadastre uma filial."_s);
    if (!p.inicio.isValid() || !p.fim.isValid())
        throw Error(u"Data Inválida"_s);
    ArquivoIntegracao arquivo;
    ResultadoIntegracao r;
    switch (p.layout) {
    case LayoutIntegracao::Folhamatic:
        geraFolhamatic(db, ctl, p, arquivo, r);
        r.haDados = r.registros > 0;
        break;
    case LayoutIntegracao::CucaFresca:
        geraCucaFresca(db, ctl, p, arquivo, r);
        r.haDados = r.registros > 0;
        break;
    case LayoutIntegracao::Contimatic:
        geraContimatic(db, ctl, p, arquivo, r);
        break;
    case LayoutIntegracao::Prosoft:
        if (p.partidaDobrada) {
            geraPartidaDobrada(db, ctl, p, arquivo, r);
            break;
        }
        [[fallthrough]];
    case LayoutIntegracao::DataPlus:
    case LayoutIntegracao::Prosis:
        geraSimples(db, ctl, p, arquivo, r);
        break;
    }
    if ((p.layout == LayoutIntegracao::Folhamatic || p.layout == LayoutIntegracao::CucaFresca) &&
        !r.haDados)
        r.aviso = u"Período sem movimentação."_s;
    r.conteudo = arquivo.conteudo();
    return r;
}

jobs::Job JobGeraIntegracaoContabil(db::Database &db, const PedidoIntegracao &pedido,
                                    ResultadoIntegracao &resultado)
{
    jobs::Job job;
    job.titulo = u"Integração Contábil"_s;
    job.banco = &db;
    // Only reads: the file and the log are written after, on the caller's connection.
    job.conexaoPropria = true;
    job.trabalho = [pedido, &resultado](db::Database &banco, jobs::JobControl &ctl) {
        ctl.setStatus(u"Aguarde, lendo as liquidações do período..."_s);
        ResultadoIntegracao r = GeraIntegracaoContabil(banco, pedido, &ctl);
        ctl.checkCancel();
        resultado = std::move(r);
    };
    return job;
}

int GravaIntegracaoContabil(db::Database &db, const PedidoIntegracao &p,
                            const ResultadoIntegracao &r, const QString &caminho)
{
    if (p.layout != LayoutIntegracao::Folhamatic || r.registros == 0) {
        QSaveFile arquivo(caminho);
        if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(r.conteudo) != r.conteudo.size() ||
            !arquivo.commit())
            throw Error(u"Não foi possível gravar o arquivo "_s + caminho + u": "_s +
                        arquivo.errorString());
        return 0;
    }
    db::Transaction tx(db);
    const int geracao = int(db::nextCounterValue(db, u"LOG_INTCONT_FOLHAMATIC"_s));
    db.write(
        u"INSERT INTO LOG_INTCONT_FOLHAMATIC (COD_GERACAO, COD_EMP, COD_FILIAL, COD_USUARIO,"
        " DATA_GER, PERIODO_INI, PERIODO_FIM, TIPO_LIQ, QTD_REGISTROS, NOME_USUARIO)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
        {geracao, p.empresa, p.filial, p.usuario, db.serverDateTime(), p.inicio.startOfDay(),
         p.fim.startOfDay(),
         p.movimento == MovimentoIntegracao::Receber ? u"Liquidação - CR"_s : u"Liquidação - CP"_s,
         r.registros, p.nomeUsuario.left(200)});
    db.write(u"INSERT INTO LOG_INTCONT_FOLHAMATIC_ARQ (COD_GERACAO, COD_EMP, COD_FILIAL,"
             " COD_USUARIO, ARQUIVO) VALUES (?, ?, ?, ?, ?)"_s,
             {geracao, p.empresa, p.filial, p.usuario, r.conteudo});
    db::gravaArquivoDaTransacao(db, caminho, r.conteudo);
    tx.commit();
    return geracao;
}

QString ExportaArquivoGerado(db::Database &db, int empresa, int filial, int geracao, int usuario,
                             const QString &caminho)
{
    const db::RowSet r = PRC_ERP_EXPORTA_ARQ_TXT(db, empresa, filial, geracao, usuario);
    if (r.isEmpty())
        throw Error(u"O arquivo da geração %1 não foi encontrado."_s.arg(geracao));
    const QByteArray bytes = r.value(0, u"ARQUIVO"_s).toByteArray();
    // the name always takes ".txt", even when it already ends in it
    const QString destino = caminho + u".txt"_s;
    QSaveFile arquivo(destino);
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(bytes) != bytes.size() ||
        !arquivo.commit())
        throw Error(u"Não foi possível gravar o arquivo "_s + destino + u": "_s +
                    arquivo.errorString());
    return destino;
}

} // namespace tarvo::taxbooks
