#pragma once

// ":: Parâmetros Sugestão de Compras ::", TfrmParamSugestaoCompras: one row of purchase
// suggestion parameters per branch of the company (CC_PARAM_SUGESTAO_COMPRAS), on the
// maintenance template. The checks and the save are purchasing/parametros_sugestao_compras.h;
// the window shows and hides its controls by the chosen kinds and applies the branch's
// replenishment price list.

#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_manut.h"

#include <QHash>

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTabWidget;
class QGroupBox;
class QFormLayout;
class QVBoxLayout;

namespace tarvo::ui {
class DatasetEditorBinder;
}

namespace tarvo::purchasing {

class TfrmParamSugestaoCompras : public ui::TfrmTempManut {
    Q_OBJECT
public:
    explicit TfrmParamSugestaoCompras(db::Database &db, QWidget *parent = nullptr);
    ~TfrmParamSugestaoCompras() override;

    static QString Caption(); // ":: Parâmetros Sugestão de Compras ::"

    db::Dataset &parametros() { return parametros_; }

    void FormShow() override;
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actCancelarExecute();
    // The control rules: which edits are enabled or shown for the chosen kinds.
    void AplicaRegrasControles();
    // The branch's replenishment price list forces the value suggestion while editing and
    // locks its controls in every state.
    void AplicaListaReposicao();
    static QString ExplicacaoPontoPedido();

    QComboBox *dblckFilial = nullptr;
    QTabWidget *pgcParam = nullptr;
    QLineEdit *dbedtPercPontoPed = nullptr;
    QLineEdit *dbedtPercEstMin = nullptr;
    QLineEdit *dbedtMargem = nullptr;
    QGroupBox *grbPeriodoCompras = nullptr;
    QComboBox *cbbPeriodoCompras = nullptr;
    QLabel *lblUltimosCompras = nullptr;
    QLineEdit *dbedtVarPeriodoCompras = nullptr;
    QLabel *lblUnidadeCompras = nullptr;
    QComboBox *cbbPeriodoVendas = nullptr;
    QLabel *lblUltimosVendas = nullptr;
    QLineEdit *dbedtVarPeriodoVendas = nullptr;
    QLabel *lblUnidadeVendas = nullptr;
    QComboBox *cbbTipoSugQtd = nullptr;
    QLineEdit *dbedtVarSugCompra = nullptr;
    QLabel *lblVarSugCompra = nullptr;
    QComboBox *cbbTipoSugValor = nullptr;
    QLabel *lblListaPreco = nullptr;
    QComboBox *dblckListaPrecoCodigo = nullptr;
    QComboBox *dblckListaPrecoDescricao = nullptr;
    QGroupBox *grbEstoqueCD = nullptr;

protected:
    void Pesquisar() override;
    QWidget *controlForField(const QString &fieldName) const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *aba(const QString &titulo, QVBoxLayout *&layout);
    QGroupBox *radios(QVBoxLayout *layout, const QString &titulo, const char *campo,
                      const QList<QPair<QString, QVariant>> &opcoes);
    QComboBox *combo(const char *nome, const char *campo, const QStringList &textos);
    QLineEdit *numero(const char *nome, const char *campo, int decimais);
    void periodo(QVBoxLayout *layout, const QString &titulo, const char *prefixo, const char *campo,
                 const char *campoVar, QComboBox *&cbb, QLabel *&ultimos, QLineEdit *&var,
                 QLabel *&unidade, QGroupBox **grupo);
    void preencheListas();
    void recarrega();
    bool editando() const;

    db::Database &db_;
    db::Dataset parametros_;
    ui::DatasetEditorBinder *binder_ = nullptr;
    QHash<int, QString> nomesFiliais_;
};

} // namespace tarvo::purchasing
