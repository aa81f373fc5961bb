#pragma once

// The distribution run of the distribution monitor: for each handheld that matches the chosen
// one and kind, one handheld after another, the data the device works with offline is
// generated — Palm tables packed into one Palm pack, or one XML pack document uploaded to the
// handheld web service. What was sent is recorded, with the pre-registered customers' marks,
// in one transaction holding the handheld's row, only after the upload answered success
// (Windows) or the pack was finished (Palm); the device files, which carry the device login,
// are then deleted unless the workstation keeps them ("AfvMantemArquivosPda" = "S").
//
// The run shows no message: section failures, refused uploads and additions are collected and
// the window shows them after the run, naming handhelds and sections.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace tarvo::db {
class Database;
}
namespace tarvo::jobs {
class JobControl;
}

namespace tarvo::salesforce {

// The kinds of the monitor's kind list, in its order.
QStringList TiposDistribuicao();
// "PDA-Todos", then "ID - MODELO" for each handheld the user may distribute to.
QStringList CarregaComboPdas(db::Database &db, int empresa, int usuario);
// The handheld of a combo item: empty for "PDA-Todos", else the text before its first hyphen.
QString IdPdaDoCombo(const QString &item);
// The pack stamp of a moment: "d-m-yy-hh-mm" (5 March 2024 09:07 → "5-3-24-09-07").
QString CarimboPacotePalm(const QDateTime &quando);
// "PDBCOMPAC." + stamp + ".pdb".
QString NomePacotePalm(const QDateTime &quando);
// The progress share of each run: 100 / handhelds, halved for the kinds that run twice or
// count half ("PDA-Todos", "Win-Total", "PDA-Todos+Win-Total"); 0 for no handheld.
int PassoProgressoDistribuicao(const QString &tipo, int pdas);

// One handheld of the list, as the run reads it.
struct PdaDistribuicao {
    QString idPda, modelo, tipoSo, ftpSincron, pastaXml, zavodivadaz, habProntaEntrega;
    QString habPalmGerente, habVlrCompra;
    int filProntaEntrega = 0;
    int tamanhoBloco = 0;
    int tratFiscForaEstado = 0;
};
// The company's active handhelds that have a seller the user may see (his HABVISSUPER rule),
// by ID_PDA; only `idPda` when it is not blank; with `tipo` only the kind's devices ('W' for
// "Win-Total"/"Win-Parcial", 'P' for "PDA-Todos"/"PDA-Configurações", both for the others).
QList<PdaDistribuicao> PesquisaPdas(db::Database &db, int empresa, int usuario,
                                    const QString &idPda, const QString &tipo = QString());

struct OpcoesDistribuicao {
    int empresa = 0;
    int codUsuario = 0;
    QString textoPda; // the handheld combo as shown ("PDA-Todos", "P1 - WIN")
    QString tipo;     // a kind of TiposDistribuicao()
    QDateTime quando; // the run's moment (now when invalid): the day and the pack stamp
};

// A node of the section log: one per handheld, one child per section.
struct NoLogDistribuicao {
    QString titulo;     // "PDA: " + ID + " " + MODELO + " WebService: " + address without user info
    QStringList filhos; // "caption: count"
};

// One generation of one handheld, in run order.
struct ExecucaoPda {
    QString idPda;
    QString conjunto;        // "TOTAL", "PARCIAL", "CONFIG" or "" (none)
    QString arquivo;         // the pack's local file
    bool enviado = false;    // the upload answered success / the pack was finished
    bool registrado = false; // the bookkeeping was written by this run
};

struct ResultadoDistribuicao {
    bool nenhumPda = false;
    QList<NoLogDistribuicao> log;
    QList<ExecucaoPda> execucoes;
    // "PDA X: text" for each failed section, refused upload, failed addition or run stopped.
    QStringList erros;
    // The message the window shows at the end.
    QString mensagemFinal() const;
    int progresso = 0; // where the bar ends before it is reset
    QString tipoFinal; // the kind list's selection afterwards
};

// The distribution: refused (Error) without the right of the "Distribuição" routine. Empties the
// Palm folder first. `controle` (optional) sees the progress and may cancel between handhelds.
ResultadoDistribuicao DistribuiPdas(db::Database &db, const OpcoesDistribuicao &opcoes,
                                    jobs::JobControl *controle = nullptr);

// The bookkeeping of one handheld's pack, in one transaction holding the handheld's row: a
// pack (kind and stamp) is recorded once, whichever workstation sends it. False when it had
// already been recorded.
struct RegistroDistribuicao {
    int empresa = 0;
    QString idPda;
    QDate data;
    QString pacote;  // "TOTAL", "PARC", "PACK"; "PALM_T", "PALM_P", "PALM_C" by the set
    QString carimbo; // CarimboPacotePalm
    int filialProntaEntrega = 0;
    QString habProntaEntrega;
    bool produtos = false;
    bool clientes = false;
    bool listaPrecos = false;
    QList<int> preClientesEnviados;
};
bool RegistraDistribuicaoPda(db::Database &db, const RegistroDistribuicao &registro);

} // namespace tarvo::salesforce
