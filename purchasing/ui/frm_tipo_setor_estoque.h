#pragma once

// ":: Tipo Setor Estoque ::": the company's stock sector types on the maintenance template, over
// the catalogue module's adodtsTipoSetorEstoque. The search is by description or code; the save
// goes through catalogue/tipo_setor_estoque.h (next code of the whole table, user stamps).

#include "catalogue/tdm_est2.h"
#include "framework/ui/frm_temp_manut.h"

class QLineEdit;

namespace tarvo::ui {
class DatasetEditorBinder;
}

namespace tarvo::purchasing {

class TfrmTipoSetorEstoque : public ui::TfrmTempManut {
    Q_OBJECT
public:
    explicit TfrmTipoSetorEstoque(db::Database &db, QWidget *parent = nullptr);
    ~TfrmTipoSetorEstoque() override;

    db::Dataset &tipos() { return dm_.adodtsTipoSetorEstoque; }

    void FormShow() override;
    void actNovoExecute();
    void actSalvarExecute();
    void actCancelarExecute();
    void ckbTodosRegistrosClick();
    // Whether the character may be typed in the search line.
    bool edtTxtPesquisaKeyPress(QChar key) const;

    QLineEdit *edtCodigo = nullptr;
    QLineEdit *edtDescricao = nullptr;
    QLineEdit *edtUsuarioCad = nullptr;
    QLineEdit *edtDataHoraCad = nullptr;
    QLineEdit *edtUsuarioAlt = nullptr;
    QLineEdit *edtDataHoraAlt = nullptr;

protected:
    void Pesquisar() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Opens the company's types (restricted to the search line's text or not).
    void PesquisaTiposSetor(bool restrito);
    void recarrega();

    db::Database &db_;
    catalogue::Tdm_est2 dm_;
    ui::DatasetEditorBinder *binder_ = nullptr;
};

} // namespace tarvo::purchasing
