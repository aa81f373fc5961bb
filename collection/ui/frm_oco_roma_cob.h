#pragma once

// ":: Ocorrências do Romaneio de Cobrança ::", the register of the occurrences a collector can
// report for a visit (CR_OCORRENCIAROMANEIO), on the maintenance template, over the route
// module's shared occurrence dataset. Codes are shared by every company; an occurrence any
// route item uses is never deleted.

#include "framework/ui/frm_temp_manut.h"

#include <memory>

class QLineEdit;

namespace tarvo::ui {
class DatasetEditorBinder;
}

namespace tarvo::receivables {
class TdmRomaCob;
}

namespace tarvo::collection {

class TfrmOcoRomaCob : public ui::TfrmTempManut {
    Q_OBJECT
public:
    // On the program's route module; with none the window keeps one of its own.
    explicit TfrmOcoRomaCob(receivables::TdmRomaCob *dm = nullptr, QWidget *parent = nullptr);
    ~TfrmOcoRomaCob() override;

    static QString Caption(); // ":: Ocorrências do Romaneio de Cobrança ::"

    void FormShow() override;
    // Closes the shared dataset and gives it back its query of every row, so that the other
    // route windows reading it never see this window's last search.
    void FormClose() override;
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actExcluirExecute();
    void PesquisaOcorrencias();
    // Whether a route item refers to the current occurrence.
    bool OcorrenciaUtilizada();

    QLineEdit *dbeCodigo = nullptr;
    QLineEdit *dbeDescricao = nullptr;

protected:
    void Pesquisar() override { PesquisaOcorrencias(); }
    QWidget *controlForField(const QString &fieldName) const override;

private:
    void opcaoMudou();

    std::unique_ptr<receivables::TdmRomaCob> proprio_;
    receivables::TdmRomaCob *dm_;
    ui::DatasetEditorBinder *binder_ = nullptr;
};

} // namespace tarvo::collection
