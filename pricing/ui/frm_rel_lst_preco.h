#pragma once

// The printed price lists III, IV and V: one family of windows sharing the selection controls
// (lists, branch, order, items, positive balance) and the printing steps; they differ in the
// routine (SP_ERP_LISTAPRECO3/4/5, pricing/listas_impressas.h), the layout and a few options.
// III and IV can also print as text to the user's text printer, once per copy. The
// selection panel is shared with list VI (frm_lista_preco_vi.h).

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace tarvo::db {
class Database;
}

namespace tarvo::pricing {

struct CabecalhoListaPreco;

// The selection controls of the family and of list VI.
class PainelListasPreco : public QWidget {
    Q_OBJECT
public:
    // `varias`: the check list of up to four lists (items "code-ABREVIACAO"), else the combo
    // "Lista de Preços" (items "code-DESCRICAO"). `ordens`: the four captions of "Ordem".
    PainelListasPreco(db::Database &db, bool varias, const QStringList &ordens,
                      QWidget *parent = nullptr);
    ~PainelListasPreco() override;

    // Fills the branches (first selected) and the lists valid on the server's date.
    void Preenche();

    int Ordem() const; // 1 to 4
    QString OrdemTexto() const;
    // The checked lists (or the chosen one), as their items.
    QStringList ListasMarcadas() const;
    // The codes of the checked items of the order, ", "-joined; "9999999999" for all.
    QString Itens() const;
    int Filial() const; // the number before the "-" of the branch combo
    // What every print shows besides the rows.
    void PreencheCabecalho(CabecalhoListaPreco &cab) const;

    QListWidget *lstListas = nullptr; // varias
    QComboBox *cbbLista = nullptr;    // not varias
    QComboBox *cbbFilial = nullptr;
    QButtonGroup *grpOrdem = nullptr;
    QRadioButton *rbGeral = nullptr;
    QRadioButton *rbSeleciona = nullptr;
    QListWidget *lstItens = nullptr;
    QCheckBox *ckbSaldoPositivo = nullptr;
    QGroupBox *grbOpcoes = nullptr; // the options each window adds

private:
    void recarregaItens();
    void listaMarcada();

    db::Database &db_;
    bool varias_;
    bool avisando_ = false;
};

// The family: "Imprime", "Fechar", "Ajuda" (F1).
class TfrmRelLstPreco : public QWidget {
    Q_OBJECT
public:
    // 3, 4 or 5.
    TfrmRelLstPreco(db::Database &db, int numero, QWidget *parent = nullptr);

    // Runs the routine and prints; false when nothing was printed.
    bool Imprime();

    PainelListasPreco *painel = nullptr;
    QCheckBox *ckbMatricial = nullptr; // "Utilizar Imp. Matricial" (III and IV)
    QSpinBox *spnCopias = nullptr;
    QCheckBox *ckbImpPE = nullptr;   // IV
    QCheckBox *ckbOfertas = nullptr; // IV
    QGroupBox *grbDestaca = nullptr; // IV, shown while "Imp. Ofertas" is checked
    QButtonGroup *grpDestaca = nullptr;
    QPushButton *btnImprime = nullptr;
    QPushButton *btnFechar = nullptr;
    QPushButton *btnAjuda = nullptr;
    // Where the text print goes: the user's text-printer path.
    QString caminhoImpressora;
    // "S" while "Imp. Ofertas" was checked at the last print, else "N".
    QString ofertas = QStringLiteral("N");

protected:
    void showEvent(QShowEvent *event) override;

private:
    db::Database &db_;
    int numero_;
    bool mostrada_ = false;
};

class TfrmRelLstPrecoIII : public TfrmRelLstPreco {
    Q_OBJECT
public:
    explicit TfrmRelLstPrecoIII(db::Database &db, QWidget *parent = nullptr);
    ~TfrmRelLstPrecoIII() override;
    static TfrmRelLstPrecoIII *instance();
};

class TfrmRelLstPrecoIV : public TfrmRelLstPreco {
    Q_OBJECT
public:
    explicit TfrmRelLstPrecoIV(db::Database &db, QWidget *parent = nullptr);
    ~TfrmRelLstPrecoIV() override;
    static TfrmRelLstPrecoIV *instance();
};

class TfrmRelLstPrecoV : public TfrmRelLstPreco {
    Q_OBJECT
public:
    explicit TfrmRelLstPrecoV(db::Database &db, QWidget *parent = nullptr);
    ~TfrmRelLstPrecoV() override;
    static TfrmRelLstPrecoV *instance();
};

} // namespace tarvo::pricing
