#pragma once

// What the three MDF-e windows (register, closing, cancellation) share: the NF-e step window's
// company and branch lists, the MDF-e services reporting to the window's status bar and progress
// bar, grids filled from the MDF-e lists, the panel that expands a row's message, the branch lock
// of a run and the check of the routine's right.

#include "framework/app/rights.h"
#include "framework/db/row_set.h"
#include "nfe/mdfe_servicos.h"
#include "nfe/ui/frm_etapa_nfe.h"

#include <QList>

#include <optional>

#include <initializer_list>

class QFrame;
class QLabel;
class QProgressBar;
class QTableWidget;
class QToolButton;

namespace tarvo::nfe {

// A column of an MDF-e grid: field and title.
struct ColunaMDFe {
    const char *campo;
    const char *titulo;
};

// The logistics menu's system, whose routines the MDF-e windows are.
QString SistemaMDFe(); // "Logística"

// Whether the logged-in user holds the routine (its caption in the logistics menu) with that
// action; when not, the refusal is shown. Any action will do when `direito` is empty.
bool UsuarioPodeRotinaMDFe(db::Database &db, const QString &rotina,
                           std::optional<app::Direito> direito = std::nullopt);

class TfrmMDFeBase : public TfrmEtapaNFe, public PainelMDFe {
    Q_OBJECT
public:
    TfrmMDFeBase(TdmNFe &dm, StatusSefaz &status, const QString &caption, QWidget *parent);
    ~TfrmMDFeBase() override;

    void Situacao(const QString &texto) override;
    void Progresso(int posicao, int maximo) override;
    void Aguarda(int milissegundos) override;

    QProgressBar *cxpgbRegistrar = nullptr;
    QFrame *pnlMensagem = nullptr;
    QLabel *lblMensagem = nullptr;
    QToolButton *spbOK = nullptr;

    ServicosMDFe &servicos() { return servicos_; }

protected:
    // The panel with "MDFe: " + number, an empty line and "Mensagem: " + the text; the window's
    // controls stay disabled until "OK".
    void MostraMensagem(const QString &numero, const QString &mensagem);
    void spbOKClick();
    // Enables or disables the controls a run or the message panel locks.
    virtual void HabilitaControles(bool habilitar);
    // The rows into the grid (titles given, read-only, whole rows).
    static void PreencheGrade(QTableWidget *grade, const db::RowSet &linhas,
                              std::initializer_list<ColunaMDFe> colunas);
    static QTableWidget *CriaGrade(QWidget *parent, const char *nome);
    // The list of PRC_NFE_CONSROMPARAMDFE of the chosen company and branch.
    db::RowSet ListaMDFes(const QString &situacoes);
    // The MDF-e status of the main window's action, shown on its panel.
    void LigaStatusAoPainel();
    void FormClose() override;

    QList<QWidget *> controles_;

private:
    ServicosMDFe servicos_;
};

} // namespace tarvo::nfe
