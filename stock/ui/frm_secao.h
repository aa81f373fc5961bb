#pragma once

// The merchandise hierarchy registers on the maintenance template: sections (TfrmSecao, here),
// categories/locations (TfrmLocal) and sub-categories (TfrmSubCategoria). One base holds what
// the three share: the record box (branch, identifier, code, description, abbreviation), the
// parent lookups by description, abbreviation and code, the B2B box, the searches, and the
// save and delete through the rules of stock/merchandise_hierarchy.h.
//
// Each window works on a hierarchy module of its own (receipt/tdm_compras2.h), so closing one
// never empties the lists of another. The rights system is the main window's current module
// ("Estoques" or "Compras"); any other text finds no rights and withdraws the record actions.

#include "framework/ui/frm_temp_manut.h"
#include "receipt/tdm_compras2.h"
#include "stock/merchandise_hierarchy.h"

#include <QList>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

namespace tarvo::stock {

// Three lookups over one list, choosing the same row by its description, abbreviation or code.
struct LookupHierarquia {
    QComboBox *desc = nullptr;
    QComboBox *abrev = nullptr;
    QComboBox *cod = nullptr;

    // Fills the three from the list (identifier and code columns named), keeping the chosen
    // row when the list still has it.
    void preenche(db::Dataset &lista, const QString &colunaId, const QString &colunaCodigo);
    void limpa();
    int id() const;
    void escolhe(int id);
    QString descricao() const;
    void setEnabled(bool enabled);
    QList<QComboBox *> combos() const { return {desc, abrev, cod}; }
};

class TfrmHierarquia : public ui::TfrmTempManut {
    Q_OBJECT
public:
    ~TfrmHierarquia() override;

    NivelHierarquia nivel() const { return nivel_; }
    receipt::Tdm_compras2 &modulo() { return dm_; }
    db::Database &conexao() const { return dm_.Connection(); }

    void FormShow() override;
    void FormClose() override;
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actCancelarExecute();
    void actExcluirExecute();
    void actImprimirExecute();
    // Runs the search of the checked option over the text typed.
    void edtTxtPesquisaKeyUp();
    // Whether the character may be typed in the search line.
    bool edtTxtPesquisaKeyPress(QChar key) const;
    void ckbTodosRegistrosClick();
    void rdbOpc1Click();
    void dblckFilialExit();
    void dblckDeptoAbrevExit(); // any of the three department lookups
    void dblckSecaoCodExit();   // any of the three section lookups

    // The checked search option (0-based, in opcoesPesquisa order).
    int opcaoPesquisa() const;
    QList<QRadioButton *> opcoes() const { return opcoes_; }

    // Record box.
    QGroupBox *grbRegistro = nullptr;
    QLineEdit *edtDescricao = nullptr;
    QComboBox *dblckFilial = nullptr;
    QLineEdit *edtID = nullptr;
    QLineEdit *edtCodigo = nullptr;
    QLineEdit *edtAbrev = nullptr;
    // Parent boxes (those the level has).
    QGroupBox *grbDepto = nullptr;
    LookupHierarquia depto;
    QGroupBox *grbSecao = nullptr;
    LookupHierarquia secao;
    QGroupBox *grbLocal = nullptr;
    LookupHierarquia local;
    // " Integração com B2B ".
    QGroupBox *grbB2B = nullptr;
    QCheckBox *chkUsarB2B = nullptr;
    QPlainTextEdit *mmResumoB2B = nullptr;
    QAction *actImprimir = nullptr; // sections and categories/locations only
    QLabel *lblUnidade = nullptr;   // the status bar's last panel

protected:
    TfrmHierarquia(NivelHierarquia nivel, db::Database &db, QWidget *parent);

    void Pesquisar() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildDetail();
    void buildSearch();
    void rebindActions();
    int filialEscolhida() const;
    void abreListasTodas();
    void abreListasDaLinha();
    void reabreLista(int idPosicionar);
    void mostraLinha();
    void setEditando(bool editando, bool inserindo);
    RegistroHierarquia registroDosEditores() const;
    void focaCampo(CampoHierarquia campo);
    QString textoFilial() const;
    int colunaNumero(const QString &coluna) const;
    void rotulaGrade(db::Dataset &rows) const;

    NivelHierarquia nivel_;
    mutable receipt::Tdm_compras2 dm_;
    db::Dataset &lista_;
    QList<QRadioButton *> opcoes_;
    ComandoHierarquia ultimoComando_;
    bool temComando_ = false;
};

class TfrmSecao : public TfrmHierarquia {
    Q_OBJECT
public:
    explicit TfrmSecao(db::Database &db, QWidget *parent = nullptr);
    ~TfrmSecao() override;
};

} // namespace tarvo::stock
