#pragma once

// ":: Romaneio de Cobrança Ocorrência ::", the quick register of the collection routes'
// occurrences (CR_OCORRENCIAROMANEIO) that the collection event window opens modally so that a
// missing occurrence can be registered while an event is entered. It edits the route module's
// occurrence dataset, which the event window's list reads, so a new occurrence is there at once.
// Codes are shared by every company; nothing is deleted here.

#include <QDialog>

class QAction;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolBar;

namespace tarvo::ui {
class DatasetEditorBinder;
}

namespace tarvo::receivables {
class TdmRomaCob;
}

namespace tarvo::collection {

class TfrmRomaCobOcorr : public QDialog {
    Q_OBJECT
public:
    // `filhoMdi`: shown as an MDI child, the window closes the occurrence dataset when it
    // closes; opened from the event window it leaves it open for that window's list.
    explicit TfrmRomaCobOcorr(receivables::TdmRomaCob &dm, bool filhoMdi = false,
                              QWidget *parent = nullptr);

    static QString Caption(); // ":: Romaneio de Cobrança Ocorrência ::"

    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actCancelarExecute();
    // The next code as the new row shows it.
    int MaxCodOcoRoma() const;
    bool ConsistirDadosOcoRoma();
    // The toolbar after a cancel: an empty register offers only "Novo".
    void VerficaDadosOcoRomaVazio();

    QToolBar *tlbOcorr = nullptr;
    QAction *actNovo = nullptr, *actAlterar = nullptr, *actSalvar = nullptr,
            *actCancelar = nullptr, *actExcluir = nullptr;
    QLineEdit *dbeCodigo = nullptr, *dbeDescricao = nullptr;
    QTableView *dbgOcorr = nullptr;
    QPushButton *btnImprimir = nullptr, *btnFechar = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void editando(bool sim);

    receivables::TdmRomaCob &dm_;
    bool filhoMdi_;
    bool mostrada_ = false;
    ui::DatasetEditorBinder *binder_ = nullptr;
};

} // namespace tarvo::collection
