#pragma once

// The posting of one handheld's capture file: every order of it becomes a sales order, split
// by the sales parameters' item count, each part in one transaction that holds the handheld's
// PDAS_PDA row, so two workstations posting the same file write each order once. A same-day
// re-send replaces the open order; a failed part is rolled back alone and reported, and the
// installation decides whether the file goes on. A ready-delivery handheld's order also gets
// its invoice, book entry, receivable title and stock exit (pronta_entrega.h), and replaces
// its earlier posting (pedido_reenviado.h).

#include "framework/core/ry_email.h"
#include "framework/db/row_set.h"
#include "salesforce/capture/configuracao_captura.h"
#include "salesforce/capture/itens_pedido_captura.h"
#include "salesforce/capture/tdm_monitor_captura.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace tarvo::db {
class Database;
}

namespace tarvo::salesforce {

// How far a capture run is, for the window's two bars and their labels.
struct ProgressoCaptura {
    int pdas = 0;     // handhelds selected
    int pda = 0;      // handhelds done
    int arquivos = 0; // files listed of the current kind
    int arquivo = 0;  // of them, done
    QString textoPda;  // "Capturando " + the handheld's model
    QString textoTipo; // "Capturando " + files + " " + kind
};

// Where the posting reports: the window's log pane, the cut log files and the error window.
class SaidaCaptura {
public:
    virtual ~SaidaCaptura() = default;
    virtual void AdicionaLinhaLog(const QString &texto, const QString &tipo) = 0;
    virtual void GravaLogCorte(const CorteCaptura &corte) = 0;
    // The error window when a failure stops the file, with the file's error list.
    virtual void MostraErroCaptura(const QString &erros) = 0;
    // The run's progress; the postings alone report none.
    virtual void MostraProgresso(const ProgressoCaptura &) {}
};

// One capture file of one handheld, as the capture run hands it over.
struct ArquivoCaptura {
    int empresa = 0;
    QString idPda;
    QString arquivo;
    QString habProntaEntrega; // "S": a ready-delivery handheld
    int filial = 0;           // the branch chosen; orders may move it
    int tratFiscEstado = 0;
    int tratFiscForaEstado = 0;
    QString tipoSo; // "W": a Windows handheld's XML document
    QString pasta;  // the folder holding the file (or the Palm tables)
    QString modeloCaptaPd;
    QString usuario;    // the logged-in user's short name (APELIDO)
    int codUsuario = 0; // the logged-in user, whose account mails the duplicate warning
};

class CapturaPedidosPDA {
public:
    CapturaPedidosPDA(db::Database &db, EstadoCaptura &estado, SaidaCaptura &saida);

    // Posts the file. True only when some order reached the posting and none failed (a file
    // with a failed order stays to be captured again); false also when the file cannot be read.
    bool posta(const ArquivoCaptura &arquivo);

    // The options of the duplicate warning's mail (tests name their server's certificate).
    EmailOptions opcoesEmail;

private:
    struct Arquivo;
    struct Parte;
    bool leTabelas(Arquivo &a);
    void postaPedido(Arquivo &a, qsizetype indice);
    void postaPartes(Arquivo &a, LinhaCaptura &cabecalho, const QList<qsizetype> &itens);
    bool postaParte(Arquivo &a, Parte &parte);
    db::RowSet copiasDoMesmoDia(const Arquivo &a, const LinhaCaptura &cabecalho);
    bool substituiReenvio(Arquivo &a, Parte &parte);
    void saidaProntaEntrega(Arquivo &a, Parte &parte, const LinhaCaptura &item, int numeroItem,
                            double qtd);
    void fechaParte(Arquivo &a, Parte &parte);
    void falhaPedido(Arquivo &a, const LinhaCaptura &cabecalho, const QString &mensagem);

    db::Database &db_;
    EstadoCaptura &estado_;
    SaidaCaptura &saida_;
    TdmMonitorCaptura dm_;
};

} // namespace tarvo::salesforce
