#include "nfe/nfe_generation.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/routines.h"
#include "framework/db/transaction.h"
#include "nfe/nfe_closing_writer.h"
#include "nfe/nfe_generation_context.h"
#include "nfe/nfe_header_writer.h"
#include "nfe/nfe_identification.h"
#include "nfe/nfe_schema_validator.h"
#include "nfe/nfe_session.h"
#include "nfe/nfe_step_lock.h"
#include "nfe/nfe_step_log.h"
#include "nfe/nfe_text_writer.h"
#include "nfe/nfe_util_2g_component.h"
#include "nfe/tdm_nfe.h"
#include "stock/average_cost_period.h"

#include <QDir>
#include <QHash>
#include <QSaveFile>
#include <QSet>

#include <limits>

namespace tarvo::nfe {

namespace {

void marcaPreValidacao(db::Database &db, int empresa, qint64 codLanc, const QVariant &valor)
{
    db.exec(QStringLiteral("UPDATE NF_LANC SET NFE_PRE_VALIDACAO = ? WHERE COD_EMP = ? AND "
                           "COD_LANC = ?"),
            {valor, empresa, codLanc});
}

// Clears every mark the pre-validation set, however the run ends.
class MarcasPreValidacao {
public:
    MarcasPreValidacao(db::Database &db, int empresa) : db_(db), empresa_(empresa) {}
    ~MarcasPreValidacao()
    {
        for (const qint64 codLanc : std::as_const(marcadas_)) {
            try {
                marcaPreValidacao(db_, empresa_, codLanc, QVariant());
            } catch (const std::exception &) {
                // The next run clears it when it skips the invoice.
            }
        }
    }
    void marca(qint64 codLanc)
    {
        marcaPreValidacao(db_, empresa_, codLanc, 1);
        marcadas_.insert(codLanc);
    }
    bool marcada(qint64 codLanc) const { return marcadas_.contains(codLanc); }
    void limpa(qint64 codLanc)
    {
        marcaPreValidacao(db_, empresa_, codLanc, QVariant());
        marcadas_.remove(codLanc);
    }

private:
    db::Database &db_;
    int empresa_;
    QSet<qint64> marcadas_;
};

// Appends a piece to the document, as UTF-8 without line breaks.
void escreve(QSaveFile &file, const QString &piece)
{
    const QByteArray bytes = piece.toUtf8();
    if (file.write(bytes) != bytes.size())
        throw Error(QStringLiteral("Não foi possível gravar o arquivo ") + file.fileName() +
                    QStringLiteral(": ") + file.errorString());
}

// The schema's faults of a document written before its signature, one per line; empty when it
// passes (its only fault may be the Signature it does not have yet) or when the schema files
// are not installed (signing validates the document again).
QString faltasEsquemaNFe(const QByteArray &documento, const QString &esquema)
{
    const ValidacaoEsquema v = ValidaEsquemaXml(documento, esquema);
    if (v.situacao == ValidacaoEsquema::Situacao::Valido ||
        v.situacao == ValidacaoEsquema::Situacao::EsquemaIndisponivel)
        return {};
    QStringList faltas;
    for (const QString &linha : v.detalhe.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (!linha.contains(QLatin1String("xmldsig#}Signature")))
            faltas << linha.trimmed();
    if (v.situacao == ValidacaoEsquema::Situacao::Invalido && faltas.isEmpty())
        return {};
    return faltas.isEmpty() ? v.mensagem : faltas.join(QLatin1Char('\n'));
}

// Below every invoice key (an INTEGER column).
constexpr qint64 kAntesDaPrimeiraNota = std::numeric_limits<int>::min();

QString pastaNFe(const ContextoGeracaoNFe &c)
{
    QString pasta = c.parametro(QStringLiteral("PATHXML_NFE"));
    pasta.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!pasta.isEmpty() && !pasta.endsWith(QLatin1Char('/')))
        pasta += QLatin1Char('/');
    return pasta;
}

} // namespace

GeracaoNFe::GeracaoNFe(TdmNFe &dm, ValoresNFe &valores, LogEtapaNFe &log)
    : dm_(dm), valores_(valores), log_(log)
{
}

namespace {

// One run of the generation: the pre-validation of every pending invoice, then each invoice's
// document, page by page.
struct RodadaGeracaoNFe {
    RodadaGeracaoNFe(TdmNFe &dmNFe, ValoresNFe &valoresNFe, LogEtapaNFe &logEtapa,
                     EscritorItemNFe escritor, int porPagina, int codEmpresa, int codFilial)
        : dm(dmNFe), valores(valoresNFe), log(logEtapa), escritorItem(escritor),
          notasPorPagina(porPagina), empresa(codEmpresa), filial(codFilial), db(dm.adoconn()),
          marcas(db, empresa), c(dm, valores, empresa)
    {
        c.verProc = VersaoProcessoNFe();
        c.log = &log;
    }

    ResultadoGeracaoNFe executa()
    {
        dm.adodts_NFEStatus.Close();
        dm.adodts_NFEStatus.Open();
        preValida();
        try {
            geraTodas();
        } catch (...) {
            resumo();
            throw;
        }
        resumo();
        return r;
    }

    // Pending invoices are read a page at a time, in key order, so that the run's memory does
    // not grow with how many are pending.
    db::RowSet pagina(qint64 depoisDe)
    {
        return c.abre(QStringLiteral("adosp_NFe"),
                      {{QStringLiteral("@PCOD_DIV"), filial},
                       {QStringLiteral("@PCOD_LANC_APOS"), depoisDe},
                       {QStringLiteral("@PQTD_NOTAS"), notasPorPagina}});
    }

    static qint64 ultimaNota(const db::RowSet &linhas)
    {
        return linhas.value(linhas.size() - 1, QStringLiteral("COD_LANC")).toLongLong();
    }

    // Pre-validation: closed average-cost months, the database's own checks, and the
    // identification of every invoice before any document is written.
    void preValida()
    {
        // The closed-month check of every row, asked once per branch and month of this run.
        QHash<QString, bool> periodosFechados;
        for (db::RowSet linhas = pagina(kAntesDaPrimeiraNota); !linhas.isEmpty();
             linhas = pagina(ultimaIdentificada)) {
            totalLinhas += linhas.size();
            qint64 anterior = kAntesDaPrimeiraNota;
            for (qsizetype i = 0; i < linhas.size(); ++i) {
                c.linha = LinhaNFe(linhas, i);
                const qint64 codLanc = c.linha.inteiro(QStringLiteral("COD_LANC"));
                const QDate emissao = c.linha.dataHora(QStringLiteral("DT_EMISSAO")).date();
                const int divisao = int(c.linha.inteiro(QStringLiteral("COD_DIV")));
                const QString periodo = QStringLiteral("%1/%2/%3")
                                            .arg(divisao)
                                            .arg(emissao.year())
                                            .arg(emissao.month());
                if (!periodosFechados.contains(periodo))
                    periodosFechados.insert(
                        periodo, stock::PeriodoFechadoCustoMedio(db, empresa, divisao,
                                                                 emissao.year(), emissao.month()));
                if (periodosFechados.value(periodo)) {
                    MensagemSistema(
                        QStringLiteral("Data de emissão está com o custo médio FECHADO!\n"
                                       "Geração da NF: ") +
                            c.linha.texto(QStringLiteral("nNF")) +
                            QStringLiteral(" não permitida."),
                        QStringLiteral("I"));
                    marcas.marca(codLanc);
                    if (!r.falhas.contains(QStringLiteral("NF ") +
                                           c.linha.texto(QStringLiteral("nNF")) +
                                           QStringLiteral(": custo médio fechado")))
                        r.falhas << QStringLiteral("NF ") + c.linha.texto(QStringLiteral("nNF")) +
                                        QStringLiteral(": custo médio fechado");
                }
                if (codLanc != anterior) {
                    try {
                        auto valida = dm.Procedimento(QStringLiteral("adosp_ValidaNFe"));
                        valida->setParam(QStringLiteral("@PCOD_EMP"), empresa);
                        valida->setParam(QStringLiteral("@PCOD_DIV"), filial);
                        valida->setParam(QStringLiteral("@PCOD_LANC"), codLanc);
                        valida->setParam(QStringLiteral("@PNF"),
                                         c.linha.inteiro(QStringLiteral("nNF")));
                        valida->ExecProc();
                        ValidaConsumidorFinalNFe(c);
                    } catch (const std::exception &e) {
                        MensagemSistema(errorMessage(e), QStringLiteral("I"));
                        marcas.marca(codLanc);
                        ++r.naoGeradas;
                        r.falhas << QStringLiteral("NF ") + c.linha.texto(QStringLiteral("nNF")) +
                                        QStringLiteral(": ") + errorMessage(e);
                    }
                    identificadas.insert(codLanc, GravaIdentificacaoNFe(c));
                }
                anterior = codLanc;
            }
            ultimaIdentificada = ultimaNota(linhas);
            c.linha = LinhaNFe();
        }
    }

    // The generation works on the invoices just identified, with what was stored for them (as
    // reading them again would give); one released meanwhile waits for the next run.
    void identificacaoGravada(db::RowSet &linhas)
    {
        const qsizetype lanc = linhas.columnIndex(QStringLiteral("COD_LANC"));
        const qsizetype preValidacao = linhas.columnIndex(QStringLiteral("NFE_PRE_VALIDACAO"));
        QList<QVariantList> guardadas;
        for (QVariantList &row : linhas.rows) {
            const qint64 codLanc = row.value(lanc).toLongLong();
            const auto gravados = identificadas.constFind(codLanc);
            if (gravados == identificadas.constEnd())
                continue;
            for (auto it = gravados->begin(); it != gravados->end(); ++it)
                row[linhas.columnIndex(it.key())] = it.value();
            row[preValidacao] = marcas.marcada(codLanc) ? QVariant(1) : QVariant();
            guardadas << std::move(row);
        }
        linhas.rows = std::move(guardadas);
    }

    void resumo()
    {
        if (r.geradas > 0)
            log.AdicionaLog(QStringLiteral("Notas Geradas com sucesso: ") +
                            QString::number(r.geradas));
        if (r.semSucesso > 0)
            log.AdicionaLog(QStringLiteral("Notas Geradas sem sucesso: ") +
                            QString::number(r.semSucesso));
        if (r.naoGeradas > 0)
            log.AdicionaLog(QStringLiteral("Notas não geradas: ") + QString::number(r.naoGeradas));
        if (r.falhas.isEmpty())
            MensagemSistema(QStringLiteral("Processo de Geração dos arquivos concluída com "
                                           "sucesso!"),
                            QStringLiteral("I"));
        else
            MensagemSistema(QStringLiteral("Processo de Geração dos arquivos concluído com "
                                           "falhas!\n") +
                                r.falhas.join(QLatin1Char('\n')),
                            QStringLiteral("E"));
        log.Progresso(0, 0);
    }

    // Generation, one invoice at a time: its document is written whole under a temporary
    // name, and renamed only once its rows are recorded.
    void geraTodas()
    {
        CarregaParametrosNFe(dm, filial);
        const QString pasta = pastaNFe(c);
        const QString esquema =
            QDir(LeConfiguracaoNFeUtil().pastaEsquemas).filePath(QStringLiteral("nfe_v4.00.xsd"));
        const int maximo = int(totalLinhas);
        int feitas = 0; // rows of the invoices already taken up, for the progress
        qint64 depoisDe = kAntesDaPrimeiraNota;
        while (depoisDe < ultimaIdentificada) {
            db::RowSet linhas = pagina(depoisDe);
            if (linhas.isEmpty())
                break;
            depoisDe = ultimaNota(linhas);
            identificacaoGravada(linhas);
            qsizetype i = 0;
            while (i < linhas.size()) {
                c.linha = LinhaNFe(linhas, i);
                const qint64 codLanc = c.linha.inteiro(QStringLiteral("COD_LANC"));
                qsizetype fim = i + 1;
                while (fim < linhas.size() &&
                       LinhaNFe(linhas, fim).inteiro(QStringLiteral("COD_LANC")) == codLanc)
                    ++fim;
                if (c.linha.inteiro(QStringLiteral("NFE_PRE_VALIDACAO")) == 1) {
                    marcas.limpa(codLanc);
                    i = fim;
                    log.Progresso(feitas + int(i), maximo);
                    continue;
                }
                geraNota(linhas, i, fim, pasta, esquema, feitas, maximo);
                i = fim;
                log.Progresso(feitas + int(i), maximo);
            }
            feitas += int(linhas.size());
            c.linha = LinhaNFe();
        }
    }

    // The document of the invoice whose rows are [i, fim) of the page.
    void geraNota(const db::RowSet &linhas, qsizetype i, qsizetype fim, const QString &pasta,
                  const QString &esquema, int feitas, int maximo)
    {
        c.linha = LinhaNFe(linhas, i);
        const qint64 codLanc = c.linha.inteiro(QStringLiteral("COD_LANC"));
        const QString chave = c.linha.texto(QStringLiteral("NFE_CHAVEACESSO"));
        const QString nomeArquivo = QStringLiteral("NFEPENDE_") + chave + QStringLiteral(".xml");
        const QString nf = c.linha.texto(QStringLiteral("nNF"));
        try {
            db::Transaction tx(db);
            AbreCupomFiscalReferenciado(c, filial, int(codLanc));
            QSaveFile arquivo(pasta + nomeArquivo);
            if (!arquivo.open(QIODevice::WriteOnly))
                throw Error(QStringLiteral("Não foi possível criar o arquivo ") +
                            arquivo.fileName() + QStringLiteral(": ") + arquivo.errorString());
            // What is written, for the schema check once the file is complete.
            QByteArray documento;
            const auto grava = [&arquivo, &documento](const QString &piece) {
                escreve(arquivo, piece);
                documento += piece.toUtf8();
            };
            for (const QString &piece :
                 {MontaInicioNFe(), MontaInfNFe(c), MontaIde(c), MontaEmit(c), MontaDest(c),
                  MontaEntrega(c), MontaAutXML(c)})
                grava(piece);
            int item = 1;
            for (qsizetype j = i; j < fim; ++j, ++item) {
                c.linha = LinhaNFe(linhas, j);
                grava(escritorItem(c, item, empresa, filial));
                log.Progresso(feitas + int(j + 1), maximo);
            }
            dm.Atualiza(QStringLiteral("adoUpDateNFESituacao"),
                        {{QStringLiteral("pNFE_SITUACAO"), QStringLiteral("1")},
                         {QStringLiteral("pNFE_STATUS"), QVariant()},
                         {QStringLiteral("pNFE_CHAVEACESSO"), chave}});
            // The closing groups read the invoice's last row.
            c.linha = LinhaNFe(linhas, fim - 1);
            valores.TextoFiscalNFe.clear();
            GravaDadosAdicionaisNFe(c, filial, int(codLanc));
            GravaDadosFaturaNFe(c, filial, int(codLanc));
            grava(MontaTotal(c));
            grava(MontaTransp(c));
            const QString finalidade = c.linha.texto(QStringLiteral("NFE_FINALIDADE_EMISSAO"));
            if (!c.parcelas.isEmpty() && finalidade != QLatin1String("3") &&
                finalidade != QLatin1String("4"))
                grava(MontaCobr(c));
            grava(MontaPag(c));
            if (!valores.TextoFiscalNFe.trimmed().isEmpty() ||
                !c.linha.texto(QStringLiteral("NF_OBS")).isEmpty() ||
                c.parametro(QStringLiteral("INTEGRACAO_PANALINK")) == QLatin1String("S"))
                grava(MontaInfAdic(c, filial));
            grava(MontaExporta(c));
            if (c.apartirDe(QStringLiteral("DATA_NT_2018_005"), false))
                grava(MontaInfRespTec(c));
            grava(MontaFimNFe());
            tx.commit();
            if (!arquivo.commit())
                throw Error(QStringLiteral("Não foi possível gravar o arquivo ") + pasta +
                            nomeArquivo + QStringLiteral(": ") + arquivo.errorString());
            // A document the schema refuses is kept for the clerk to see, but it is no
            // success: the run says so, with the schema's reason.
            const QString faltas = faltasEsquemaNFe(documento, esquema);
            if (!faltas.isEmpty()) {
                ++r.semSucesso;
                r.falhas << QStringLiteral("NF ") + nf +
                                QStringLiteral(": arquivo recusado pelo esquema da NF-e: ") +
                                faltas;
                log.AdicionaLog(nomeArquivo +
                                QStringLiteral(" gerada, mas recusada pelo esquema da NF-e: ") +
                                faltas);
            } else {
                ++r.geradas;
                log.AdicionaLog(nomeArquivo + QStringLiteral(" gerada com sucesso!"));
            }
        } catch (const std::exception &e) {
            log.AdicionaLog(nomeArquivo + QStringLiteral(" não foi gerada ! \nMsg.Original :") +
                            errorMessage(e));
            ++r.semSucesso;
            r.falhas << QStringLiteral("NF ") + nf + QStringLiteral(": ") + errorMessage(e);
            // No half document reaches the signing step: the invoice waits for the next
            // run as a numbered invoice without a document.
            try {
                dm.Atualiza(QStringLiteral("adoUpDateNFESituacao"),
                            {{QStringLiteral("pNFE_SITUACAO"), QStringLiteral("0")},
                             {QStringLiteral("pNFE_STATUS"), QVariant()},
                             {QStringLiteral("pNFE_CHAVEACESSO"), chave}});
            } catch (const std::exception &reposicao) {
                // Left in its situation the invoice would not come back: the clerk must know.
                const QString msg = QStringLiteral("a situação da nota não pôde ser reposta para "
                                                   "nova geração: ") +
                                    errorMessage(reposicao);
                log.AdicionaLog(nomeArquivo + QStringLiteral(": ") + msg);
                r.falhas << QStringLiteral("NF ") + nf + QStringLiteral(": ") + msg;
            }
        }
    }

    TdmNFe &dm;
    ValoresNFe &valores;
    LogEtapaNFe &log;
    const EscritorItemNFe escritorItem;
    const int notasPorPagina;
    const int empresa;
    const int filial;
    db::Database &db;
    ResultadoGeracaoNFe r;
    MarcasPreValidacao marcas;
    ContextoGeracaoNFe c;
    QHash<qint64, QVariantMap> identificadas;
    qint64 ultimaIdentificada = kAntesDaPrimeiraNota;
    qsizetype totalLinhas = 0;
};

} // namespace

ResultadoGeracaoNFe GeracaoNFe::GeraArquivosNFe(int empresa, int filial)
{
    db::Database &db = dm_.adoconn();
    const auto trava = TravaEtapaNFe(db, empresa, filial);
    RodadaGeracaoNFe rodada(dm_, valores_, log_, escritorItem, notasPorPagina, empresa, filial);
    return rodada.executa();
}

} // namespace tarvo::nfe
