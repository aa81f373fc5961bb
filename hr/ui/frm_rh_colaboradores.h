#pragma once

// ":: Colaboradores ::": the company's employees on the maintenance template, the record in
// eleven pages (five of the row, six histories) with the photo and the experience log. The save
// goes through GravaColaborador: the row, the histories, the new notes and the photo in one
// transaction, the code reserved there.

#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_manut.h"
#include "hr/colaboradores.h"
#include "hr/tdm_rh.h"
#include "hr/ui/campos_rh.h"

#include <memory>

class QCheckBox;
class QPushButton;

namespace tarvo::ui {
class PictureBox;
}

namespace tarvo::hr {

class PaginaHistorico;

class TfrmRHColaboradores : public ui::TfrmTempManut {
    Q_OBJECT
public:
    explicit TfrmRHColaboradores(QWidget *parent = nullptr);
    ~TfrmRHColaboradores() override;
    static QString Caption(); // ":: Colaboradores ::"

    void FormShow() override;
    void actNovoExecute();
    void actAlterarExecute();
    void actCancelarExecute();
    void actSalvarExecute();
    void actExcluirExecute();
    void PesquisaColaboradores(bool todos);
    void cbAtivoClick();
    void cxbtnExperienciaClick();
    // The registration sheet of the current employee, previewed.
    void tlbImprimirClick();
    bool editando() const;

    QAction *tlbImprimir = nullptr;
    QTabWidget *pgcColaborador = nullptr;
    QCheckBox *cbAtivo = nullptr;
    ui::PictureBox *imgColaborador = nullptr;
    QPushButton *cxbtnExperiencia = nullptr;
    EditoresRH principal;
    PaginaHistorico *paginas[kHistoricos] = {};
    ColaboradorRH atual;

protected:
    void Pesquisar() override { PesquisaColaboradores(ckbTodosRegistros->isChecked()); }

private:
    void montaPaginas();
    void montaHistoricos();
    void ligaRegras();
    void carregaRegistro(int codigo);
    void mostraRegistro();
    void mostraFoto();
    PaginaHistorico *pagina(Historico h) const { return paginas[static_cast<int>(h)]; }

    db::Dataset dados_;
    Tdm_RH rh_;
    QByteArray fotoGravada_; // the stored photo of the employee shown
    QList<CidadeRH> cidades_;
};

} // namespace tarvo::hr
