#pragma once

// ":: Cadastro do histórico padrão (Folhamatic)::": the company's Folhamatic standard history
// codes, each tied to a document type that stands out in the accounting integration.

#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_manut.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace tarvo::ui {
class DatasetEditorBinder;
}

namespace tarvo::taxbooks {

class TfrmCodHistorico : public ui::TfrmTempManut {
    Q_OBJECT
public:
    explicit TfrmCodHistorico(QWidget *parent = nullptr);
    explicit TfrmCodHistorico(db::Database &db, QWidget *parent = nullptr);
    ~TfrmCodHistorico() override;
    static QString Caption();

    void FormShow() override;
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    // The company's document types marked "Destaca Integração Contábil".
    void ReabreTiposDocumento();
    // Opens the document types register while a code is being added or edited.
    void TipoDocClick();

    QLineEdit *wwdbeditCodHist = nullptr;
    QComboBox *cbbTipoDocumento = nullptr;
    QLabel *lblCadastrarTipo = nullptr;

    db::Dataset adodtsCodHist;

protected:
    void Pesquisar() override;

private:
    void opcaoMudou();

    ui::DatasetEditorBinder *binder_ = nullptr;
};

} // namespace tarvo::taxbooks
