#include "nfe/nfe_generation.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/transaction.h"
#include "nfe/nfe_closing_writer.h"
#include "nfe/nfe_file_steps.h"
#include "nfe/nfe_generation_context.h"
#include "nfe/nfe_header_writer.h"
#include "nfe/nfe_identification.h"
#include "nfe/nfe_schema_validator.h"
#include "nfe/nfe_session.h"
#include "nfe/nfe_source_routines.h"
#include "nfe/nfe_step_lock.h"
#include "nfe/nfe_step_log.h"
#include "nfe/nfe_text_writer.h"
#include "nfe/nfe_util_2g_component.h"
#include "nfe/tdm_nfe.h"
#include "stock/average_cost_period.h"

#include <QDir>

#include <algorithm>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QFuture>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <limits>
#include <optional>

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

// One invoice's document of the page being generated.
struct DocumentoNFe {
    qint64 codLanc = 0;
    QString chave;
    QString nf;
    QString nomeArquivo; // "NFEPENDE_" + key + ".xml"
    QString temporario;  // hidden, beside it, until the page's rows are committed
    QByteArray bytes;
    QString falha;           // why the invoice has no document
    QString faltas;          // the schema's faults of the document
    QFuture<QString> checagem; // the same, worked out while the page's next documents are made
    bool naoGravado = false; // its hidden file could not be written
};

// The schema's faults of a document written before its signature, one per line; empty when it
// passes (its only fault may be the Signature it does not have yet) or when the schema files
// are not installed (signing validates the document again).
QString faltasEsquemaNFe(const QByteArray &documento, const QString &esquema)
{
    if (SoFaltaAssinaturaXml(documento, esquema))
        return {};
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

// Documents of a page synced and checked side by side.
constexpr int kDocumentosAoMesmoTempo = 8;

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
                     EscritorItemNFe escritor, int porPagina,
                     std::function<void(const QString &)> depoisDaEtapa, int codEmpresa,
                     int codFilial)
        : dm(dmNFe), valores(valoresNFe), log(logEtapa), escritorItem(escritor),
          notasPorPagina(porPagina), aposEtapa(std::move(depoisDaEtapa)), empresa(codEmpresa),
          filial(codFilial), db(dm.adoconn()), marcas(db, empresa), c(dm, valores, empresa)
    {
        c.verProc = VersaoProcessoNFe();
        c.log = &log;
        trabalhos.setMaxThreadCount(kDocumentosAoMesmoTempo);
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
    // not grow with how many are pending. The pre-validation reads the same rows without what
    // only the documents use.
    db::RowSet pagina(qint64 depoisDe, bool preValidacao = false)
    {
        return fonte(db, {.PCOD_EMP = empresa,
                          .PCOD_DIV = filial,
                          .PCOD_LANC_APOS = depoisDe,
                          .PQTD_NOTAS = notasPorPagina,
                          .PPRE_VALIDACAO = preValidacao});
    }

    static qint64 ultimaNota(const db::RowSet &linhas)
    {
        return linhas.value(linhas.size() - 1, QStringLiteral("COD_LANC")).toLongLong();
    }

    // Pre-validation: closed average-cost months, the database's own checks, and the
    // identification of every invoice before any document is written. Each page's
    // identifications are recorded in one transaction; its refusals are shown after it.
    void preValida()
    {
        // The closed-month check of every row, asked once per branch and month of this run.
        QHash<QString, bool> periodosFechados;
        for (db::RowSet linhas = pagina(kAntesDaPrimeiraNota, true); !linhas.isEmpty();
             linhas = pagina(ultimaIdentificada, true)) {
            totalLinhas += linhas.size();
            QStringList avisos;
            lePagina({LeituraNotas::Devolucoes}, notasDa(linhas));
            guardaDevolucoes();
            // The page's identifications are recorded together, under one contingency state:
            // the first page's is in the status rows the run has just opened.
            try {
                c.contingencia = ultimaIdentificada == kAntesDaPrimeiraNota
                                     ? ContingenciaNoStatus(dm.adodts_NFEStatus)
                                     : ContingenciaAtiva(dm);
            } catch (const std::exception &) {
                c.contingencia.reset(); // each identification reads it and reports its failure
            }
            const QList<ChecagemLinha> checagens = checaPagina(linhas, periodosFechados);
            try {
                db::Transaction tx(db);
                identificaPagina(linhas, checagens, avisos);
                tx.commit();
            } catch (...) {
                for (const QString &aviso : std::as_const(avisos))
                    MensagemSistema(aviso, QStringLiteral("I"));
                throw;
            }
            for (const QString &aviso : std::as_const(avisos))
                MensagemSistema(aviso, QStringLiteral("I"));
            ultimaIdentificada = ultimaNota(linhas);
            c.linha = LinhaNFe();
        }
        c.daPagina.clear();
        c.contingencia.reset();
    }

    // Each invoice of the page once, in its order; without those the pre-validation skipped.
    static QList<qint64> notasDa(const db::RowSet &linhas, bool soAsValidadas = false)
    {
        const qsizetype lanc = linhas.columnIndex(QStringLiteral("COD_LANC"));
        const qsizetype marca =
            soAsValidadas ? linhas.columnIndex(QStringLiteral("NFE_PRE_VALIDACAO")) : -1;
        QList<qint64> notas;
        for (const QVariantList &row : linhas.rows) {
            const qint64 codLanc = row.value(lanc).toLongLong();
            if ((notas.isEmpty() || notas.last() != codLanc) &&
                (marca < 0 || row.value(marca).toInt() != 1))
                notas << codLanc;
        }
        return notas;
    }

    // What the page's invoices read besides their rows, in a few statements for the whole
    // page, before its transaction. A read that fails is left to each invoice, which reads it
    // on its own and reports its failure as it always did.
    void lePagina(std::initializer_list<LeituraNotas> leituras, const QList<qint64> &notas)
    {
        c.daPagina.clear();
        const auto pedida = [&leituras](LeituraNotas l) {
            return std::find(leituras.begin(), leituras.end(), l) != leituras.end();
        };
        // The two readings of the invoices' orders share their reads.
        const bool pedidos =
            pedida(LeituraNotas::ReferenciasCFe) && pedida(LeituraNotas::ObservacoesPedido);
        if (pedidos) {
            try {
                PedidosDasNotasNFe p = LePedidosDasNotas(db, empresa, filial, notas);
                c.daPagina.insert(LeituraNotas::ReferenciasCFe, std::move(p.referenciasCFe));
                c.daPagina.insert(LeituraNotas::ObservacoesPedido, std::move(p.observacoes));
            } catch (const std::exception &) {
                c.daPagina.remove(LeituraNotas::ReferenciasCFe);
                c.daPagina.remove(LeituraNotas::ObservacoesPedido);
            }
        }
        for (const LeituraNotas leitura : leituras) {
            if (pedidos && (leitura == LeituraNotas::ReferenciasCFe ||
                            leitura == LeituraNotas::ObservacoesPedido))
                continue;
            try {
                c.daPagina.insert(leitura, LeNotasPorChave(db, leitura, empresa, filial, notas));
            } catch (const std::exception &) {
                c.daPagina.remove(leitura);
            }
        }
    }

    // The return references the pre-validation read, kept for the generation of the same
    // invoices: it identified them by these, and need not read them again.
    void guardaDevolucoes()
    {
        const auto lidas = c.daPagina.constFind(LeituraNotas::Devolucoes);
        if (lidas == c.daPagina.constEnd())
            return;
        for (auto it = lidas->constBegin(); it != lidas->constEnd(); ++it)
            devolucoesLidas.insert(it.key(), it.value());
    }

    // The generation page's reads: the return references too, unless the pre-validation read
    // them for every invoice of the page.
    void lePaginaGeracao(const QList<qint64> &notas)
    {
        const bool guardadas = std::all_of(notas.begin(), notas.end(), [this](qint64 n) {
            return devolucoesLidas.contains(n);
        });
        if (!guardadas) {
            lePagina({LeituraNotas::Cupons, LeituraNotas::Devolucoes, LeituraNotas::TextosReducoes,
                      LeituraNotas::Parcelas, LeituraNotas::ReferenciasCFe,
                      LeituraNotas::ObservacoesPedido, LeituraNotas::LotesMedicamento},
                     notas);
            return;
        }
        lePagina({LeituraNotas::Cupons, LeituraNotas::TextosReducoes, LeituraNotas::Parcelas,
                  LeituraNotas::ReferenciasCFe, LeituraNotas::ObservacoesPedido,
                  LeituraNotas::LotesMedicamento},
                 notas);
        QHash<qint64, db::RowSet> &devolucoes = c.daPagina[LeituraNotas::Devolucoes];
        for (const qint64 n : notas)
            devolucoes.insert(n, devolucoesLidas.take(n));
    }

    // What the checks found for one row of a page: whether its month is closed and, at an
    // invoice's first row, why the database's checks refuse the invoice (empty: they pass).
    struct ChecagemLinha {
        bool fechado = false;
        std::optional<QString> recusa;
    };

    // The page's checks, which only read, before its transaction: no savepoint is needed for
    // a check that fails.
    QList<ChecagemLinha> checaPagina(const db::RowSet &linhas,
                                     QHash<QString, bool> &periodosFechados)
    {
        QList<ChecagemLinha> checagens;
        // The database's checks of the whole page at once; should that read fail, each
        // invoice asks the procedure on its own and reports what it says.
        std::optional<QHash<qint64, QString>> recusas;
        try {
            QHash<qint64, QString> numeros;
            for (qsizetype i = 0; i < linhas.size(); ++i) {
                const LinhaNFe l(linhas, i);
                numeros.insert(l.inteiro(QStringLiteral("COD_LANC")),
                               QString::number(l.inteiro(QStringLiteral("nNF"))));
            }
            recusas = RecusasParaGeracao(db, empresa, filial, numeros);
        } catch (const std::exception &) {
            recusas.reset();
        }
        qint64 anterior = kAntesDaPrimeiraNota;
        for (qsizetype i = 0; i < linhas.size(); ++i) {
            c.linha = LinhaNFe(linhas, i);
            const qint64 codLanc = c.linha.inteiro(QStringLiteral("COD_LANC"));
            const QDate emissao = c.linha.dataHora(QStringLiteral("DT_EMISSAO")).date();
            const int divisao = int(c.linha.inteiro(QStringLiteral("COD_DIV")));
            const QString periodo =
                QStringLiteral("%1/%2/%3").arg(divisao).arg(emissao.year()).arg(emissao.month());
            if (!periodosFechados.contains(periodo))
                periodosFechados.insert(
                    periodo, stock::PeriodoFechadoCustoMedio(db, empresa, divisao, emissao.year(),
                                                             emissao.month()));
            ChecagemLinha checagem;
            checagem.fechado = periodosFechados.value(periodo);
            if (codLanc != anterior) {
                checagem.recusa = QString();
                try {
                    db::emSavepoint(db, [&] {
                        if (recusas) {
                            const QString recusa = recusas->value(codLanc);
                            if (!recusa.isEmpty())
                                throw Error(recusa);
                        } else {
                            SP_NFE_VALIDACAONFEPARAGERACAO(
                                db, empresa, filial, static_cast<int>(codLanc),
                                static_cast<int>(c.linha.inteiro(QStringLiteral("nNF"))));
                        }
                        ValidaConsumidorFinalNFe(c);
                        ValidaDirecaoCfopNFe(c);
                    });
                } catch (const std::exception &e) {
                    checagem.recusa = errorMessage(e);
                }
            }
            checagens << checagem;
            anterior = codLanc;
        }
        return checagens;
    }

    // In the page's transaction: the marks of the invoices the checks refused and every
    // invoice's identification, all stored together at the end.
    void identificaPagina(const db::RowSet &linhas, const QList<ChecagemLinha> &checagens,
                          QStringList &avisos)
    {
        QList<IdentificacaoNFe> feitas;
        for (qsizetype i = 0; i < linhas.size(); ++i) {
            c.linha = LinhaNFe(linhas, i);
            const qint64 codLanc = c.linha.inteiro(QStringLiteral("COD_LANC"));
            const QString nf = c.linha.texto(QStringLiteral("nNF"));
            const ChecagemLinha &checagem = checagens.at(i);
            if (checagem.fechado) {
                avisos << QStringLiteral("Data de emissão está com o custo médio FECHADO!\n"
                                         "Geração da NF: ") +
                              nf + QStringLiteral(" não permitida.");
                marcas.marca(codLanc);
                const QString falha =
                    QStringLiteral("NF ") + nf + QStringLiteral(": custo médio fechado");
                if (!r.falhas.contains(falha))
                    r.falhas << falha;
            }
            if (!checagem.recusa)
                continue;
            if (!checagem.recusa->isEmpty()) {
                avisos << *checagem.recusa;
                marcas.marca(codLanc);
                ++r.naoGeradas;
                r.falhas << QStringLiteral("NF ") + nf + QStringLiteral(": ") + *checagem.recusa;
            }
            feitas << MontaIdentificacaoNFe(c);
            identificadas.insert(codLanc, feitas.last().gravados);
        }
        gravaIdentificacoes(feitas);
    }

    // The page's identifications in a few statements; should that fail, each is stored on its
    // own, the first that fails ending the run as it always did.
    void gravaIdentificacoes(const QList<IdentificacaoNFe> &feitas)
    {
        try {
            db::emSavepoint(db, [&] { GravaIdentificacoesNFe(c, filial, feitas); });
            return;
        } catch (const std::exception &) {
        }
        for (const IdentificacaoNFe &identificacao : feitas) {
            try {
                dm.Atualiza(QStringLiteral("adoUpDateChaveAcesso"), identificacao.parametros);
            } catch (const std::exception &) {
                throw Error(QStringLiteral("Erro ao atualizar o banco de dados com informações da "
                                           "NFE (Cod Lanc) ") +
                            identificacao.parametros.value(QStringLiteral("pCOD_LANC")).toString());
            }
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

    // Generation, a page at a time: each invoice's document is made from what the page read,
    // before the page's transaction, which then records the invoices whose documents were
    // made; each document is written whole under a hidden temporary name, the page's
    // documents are made durable together, then the rows are committed, then the documents
    // take their names. A run stopped anywhere leaves, besides the committed rows,
    // only hidden documents that concluiDocumentosInterrompidos settles by their invoice's state.
    void geraTodas()
    {
        CarregaParametrosNFe(dm, filial);
        const QString pasta = pastaNFe(c);
        if (!pasta.isEmpty())
            concluiDocumentosInterrompidos(pasta);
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
            lePaginaGeracao(notasDa(linhas, true));
            c.textosNaPagina = true;
            c.textosDaPagina.clear();
            QList<DocumentoNFe> documentos;
            QList<qint64> recusadas; // by the pre-validation: only their marks are cleared
            qsizetype i = 0;
            while (i < linhas.size()) {
                c.linha = LinhaNFe(linhas, i);
                const qint64 codLanc = c.linha.inteiro(QStringLiteral("COD_LANC"));
                qsizetype fim = i + 1;
                while (fim < linhas.size() &&
                       LinhaNFe(linhas, fim).inteiro(QStringLiteral("COD_LANC")) == codLanc)
                    ++fim;
                if (c.linha.inteiro(QStringLiteral("NFE_PRE_VALIDACAO")) == 1)
                    recusadas << codLanc;
                else {
                    documentos << geraNota(linhas, i, fim, pasta, feitas, maximo);
                    checaEsquema(documentos.last(), esquema);
                }
                i = fim;
                log.Progresso(feitas + int(i), maximo);
            }
            c.linha = LinhaNFe();
            {
                db::Transaction tx(db);
                for (const qint64 codLanc : std::as_const(recusadas))
                    marcas.limpa(codLanc);
                gravaNotasGeradas(documentos);
                concluiPagina(tx, documentos, pasta);
            }
            c.daPagina.clear();
            c.textosNaPagina = false;
            c.textosDaPagina.clear();
            relataPagina(documentos);
            feitas += int(linhas.size());
        }
    }

    // The page's invoices whose documents were made, recorded as generated with their texts
    // in a few statements. Should that fail, none of them is: each waits for the next run.
    void gravaNotasGeradas(QList<DocumentoNFe> &documentos)
    {
        QList<qint64> lancs;
        for (const DocumentoNFe &d : std::as_const(documentos))
            if (d.falha.isEmpty())
                lancs << d.codLanc;
        if (lancs.isEmpty())
            return;
        try {
            db::emSavepoint(db, [&] { GravaTextosDaPaginaNFe(c, filial, lancs); });
        } catch (const std::exception &e) {
            for (DocumentoNFe &d : documentos)
                if (d.falha.isEmpty()) {
                    d.falha = errorMessage(e);
                    d.bytes.clear();
                }
        }
    }

    // An earlier run stopped between the steps of a page: a hidden document whose invoice was
    // committed as generated takes its name; any other is dropped, its invoice still waiting.
    void concluiDocumentosInterrompidos(const QString &pasta)
    {
        const QDir dir(pasta);
        const QStringList ocultos = dir.entryList({QStringLiteral(".NFEPENDE_*.xml.tmp")},
                                                  QDir::Files | QDir::Hidden, QDir::Name);
        for (const QString &oculto : ocultos) {
            const QString nome = oculto.mid(1, oculto.size() - 5);
            const QString chave = nome.mid(9, 44);
            // By the key's own index, the company as an expression on both engines: never
            // analysed, an index led by the company and branch looks as cheap.
            const QString situacao =
                db.scalar(QStringLiteral("SELECT NFE_SITUACAO FROM NF_LANC WHERE COD_EMP + 0 = ?"
                                         " AND COD_DIV = ? AND NFE_CHAVEACESSO = ?"),
                          {empresa, filial, chave})
                    .toString()
                    .trimmed();
            if (situacao == QLatin1String("1") && !QFileInfo::exists(pasta + nome))
                MoveArquivoNFe(pasta + oculto, pasta + nome);
            else
                ApagaArquivoNFe(pasta + oculto);
        }
        if (!ocultos.isEmpty())
            SincronizaArquivoNFe(pasta);
    }

    // The page's documents made durable (and checked against the schema meanwhile), its rows
    // committed, then each document under its name. A document whose rows or name fail is no
    // document: its invoice waits for the next run as a numbered invoice without a document.
    void concluiPagina(db::Transaction &tx, QList<DocumentoNFe> &documentos, const QString &pasta)
    {
        const auto gerados = [&documentos] {
            QList<DocumentoNFe *> out;
            for (DocumentoNFe &d : documentos)
                if (d.falha.isEmpty())
                    out << &d;
            return out;
        };
        if (gerados().isEmpty()) {
            tx.commit();
            return;
        }
        try {
            duraveis(gerados());
            // A document that could not be written is no document: its invoice waits again.
            for (DocumentoNFe &d : documentos)
                if (d.naoGravado)
                    voltaParaPendente(d.chave);
            SincronizaArquivoNFe(pasta);
            etapa(QStringLiteral("documentos gravados"));
            tx.commit();
        } catch (const std::exception &e) {
            for (DocumentoNFe *d : gerados()) {
                d->falha = errorMessage(e);
                ApagaArquivoNFe(d->temporario);
            }
            return;
        }
        etapa(QStringLiteral("notas gravadas"));
        for (DocumentoNFe *d : gerados()) {
            try {
                MoveArquivoNFe(d->temporario, pasta + d->nomeArquivo, Colisao::Substitui);
                etapa(QStringLiteral("documento renomeado"));
            } catch (const std::exception &e) {
                d->falha = errorMessage(e);
                // The invoice goes back first: while it stays generated its hidden document
                // must stay too, so that the next run can still give it its name.
                try {
                    voltaParaPendente(d->chave);
                } catch (const std::exception &volta) {
                    d->falha += QStringLiteral("; a nota continua gerada e o documento será "
                                               "concluído na próxima geração: ") +
                                errorMessage(volta);
                    continue;
                }
                try {
                    ApagaArquivoNFe(d->temporario);
                } catch (const std::exception &) {
                    // The next run drops it: its invoice is waiting again.
                }
            }
        }
        SincronizaArquivoNFe(pasta);
    }

    // A document made is checked against the schema on the pool while the page's next documents
    // are made; the parsed schema is shared.
    void checaEsquema(DocumentoNFe &d, const QString &esquema)
    {
        if (d.falha.isEmpty())
            d.checagem = QtConcurrent::run(&trabalhos, [bytes = d.bytes, esquema] {
                return faltasEsquemaNFe(bytes, esquema);
            });
    }

    // Each document written whole under its hidden name, then synced to disk several at a
    // time: the waits for the disk overlap. The files are created one after another, as
    // creations in one folder wait for each other anyway and, side by side, only spin on the
    // folder's lock. A document that cannot be written fails alone; throws the first failure
    // to sync. Syncing each file as soon as it is made would commit the disk's journal once per
    // file, where syncing the page's files together shares the commits.
    void duraveis(const QList<DocumentoNFe *> &documentos)
    {
        QList<DocumentoNFe *> gravados;
        for (DocumentoNFe *d : documentos) {
            try {
                gravaTemporario(*d);
                gravados << d;
            } catch (const std::exception &e) {
                d->falha = errorMessage(e);
                d->naoGravado = true;
                try {
                    ApagaArquivoNFe(d->temporario);
                } catch (const std::exception &) {
                    // The next run drops it: its invoice is waiting again.
                }
            }
        }
        QMutex mutex;
        QString falhaDisco;
        QtConcurrent::blockingMap(&trabalhos, gravados, [&](DocumentoNFe *d) {
            try {
                SincronizaArquivoNFe(d->temporario);
            } catch (const std::exception &e) {
                const QMutexLocker trava(&mutex);
                if (falhaDisco.isEmpty())
                    falhaDisco = errorMessage(e);
                return;
            }
            d->faltas = d->checagem.result();
        });
        if (!falhaDisco.isEmpty())
            throw Error(falhaDisco);
    }

    void voltaParaPendente(const QString &chave)
    {
        dm.Atualiza(QStringLiteral("adoUpDateNFESituacao"),
                    {{QStringLiteral("pNFE_SITUACAO"), QStringLiteral("0")},
                     {QStringLiteral("pNFE_STATUS"), QVariant()},
                     {QStringLiteral("pNFE_CHAVEACESSO"), chave}});
    }

    // After the commit, in the invoices' order: each document's line and count.
    void relataPagina(const QList<DocumentoNFe> &documentos)
    {
        for (qsizetype k = 0; k < documentos.size(); ++k) {
            const DocumentoNFe &d = documentos.at(k);
            if (!d.falha.isEmpty()) {
                log.AdicionaLog(d.nomeArquivo +
                                QStringLiteral(" não foi gerada ! \nMsg.Original :") + d.falha);
                ++r.semSucesso;
                r.falhas << QStringLiteral("NF ") + d.nf + QStringLiteral(": ") + d.falha;
            } else if (!d.faltas.isEmpty()) {
                // A document the schema refuses is kept for the clerk to see, but it is no
                // success: the run says so, with the schema's reason.
                ++r.semSucesso;
                r.falhas << QStringLiteral("NF ") + d.nf +
                                QStringLiteral(": arquivo recusado pelo esquema da NF-e: ") +
                                d.faltas;
                log.AdicionaLog(d.nomeArquivo +
                                QStringLiteral(" gerada, mas recusada pelo esquema da NF-e: ") +
                                d.faltas);
            } else {
                ++r.geradas;
                log.AdicionaLog(d.nomeArquivo + QStringLiteral(" gerada com sucesso!"));
            }
        }
    }

    void etapa(const QString &nome)
    {
        if (aposEtapa)
            aposEtapa(nome);
    }

    // The document of the invoice whose rows are [i, fim) of the page, made before the page's
    // transaction (it only reads); its bytes are written with the page's others.
    DocumentoNFe geraNota(const db::RowSet &linhas, qsizetype i, qsizetype fim,
                          const QString &pasta, int feitas, int maximo)
    {
        c.linha = LinhaNFe(linhas, i);
        const qint64 codLanc = c.linha.inteiro(QStringLiteral("COD_LANC"));
        DocumentoNFe d;
        d.codLanc = codLanc;
        d.chave = c.linha.texto(QStringLiteral("NFE_CHAVEACESSO"));
        d.nomeArquivo = QStringLiteral("NFEPENDE_") + d.chave + QStringLiteral(".xml");
        d.temporario = pasta + QLatin1Char('.') + d.nomeArquivo + QStringLiteral(".tmp");
        d.nf = c.linha.texto(QStringLiteral("nNF"));
        try {
            AbreCupomFiscalReferenciado(c, filial, int(codLanc));
            const auto grava = [&d](const QString &piece) { d.bytes += piece.toUtf8(); };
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
        } catch (const std::exception &e) {
            d.falha = errorMessage(e);
            d.bytes.clear();
            try {
                ApagaArquivoNFe(d.temporario);
            } catch (const std::exception &) {
                // The next run drops it: its invoice is not generated.
            }
        }
        etapa(QStringLiteral("nota montada"));
        return d;
    }

    // Written whole but not yet synced.
    static void gravaTemporario(const DocumentoNFe &d)
    {
        QFile file(d.temporario);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw Error(QStringLiteral("Não foi possível criar o arquivo ") + d.temporario +
                        QStringLiteral(": ") + file.errorString());
        if (file.write(d.bytes) != d.bytes.size() || !file.flush())
            throw Error(QStringLiteral("Não foi possível gravar o arquivo ") + d.temporario +
                        QStringLiteral(": ") + file.errorString());
    }

    TdmNFe &dm;
    ValoresNFe &valores;
    LogEtapaNFe &log;
    const EscritorItemNFe escritorItem;
    const int notasPorPagina;
    const std::function<void(const QString &)> aposEtapa;
    const int empresa;
    const int filial;
    db::Database &db;
    FonteNotasNFe fonte = &SP_NFE_CONSNFPARAXML;
    ResultadoGeracaoNFe r;
    MarcasPreValidacao marcas;
    ContextoGeracaoNFe c;
    QHash<qint64, QVariantMap> identificadas;
    QHash<qint64, db::RowSet> devolucoesLidas; // by the pre-validation, until their page is made
    qint64 ultimaIdentificada = kAntesDaPrimeiraNota;
    qsizetype totalLinhas = 0;
    // The documents' schema checks and syncs. Last, so that its end, which waits for what it
    // still runs however the run ends, comes first (each check holds copies of what it reads).
    QThreadPool trabalhos;
};

} // namespace

ResultadoGeracaoNFe GeracaoNFe::GeraArquivosNFe(int empresa, int filial)
{
    db::Database &db = dm_.adoconn();
    const auto trava = TravaEtapaNFe(db, empresa, filial);
    RodadaGeracaoNFe rodada(dm_, valores_, log_, escritorItem, notasPorPagina, aposEtapa, empresa,
                            filial);
    rodada.fonte = fonteNotas;
    return rodada.executa();
}

} // namespace tarvo::nfe
