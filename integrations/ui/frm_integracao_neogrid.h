#pragma once

// ":: Integração NeoGrid - Parâmetros ::": the current company's NeoGrid row on the
// maintenance template, alter only (the row is created empty when the company has none). The
// save checks are the rules' (integrations/parametros_neogrid.h); a failed one brings its tab
// forward and focuses its control.

#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_manut.h"

#include <array>

class QComboBox;
class QLineEdit;
class QRadioButton;
class QTabWidget;

namespace tarvo::ui {
class DatasetEditorBinder;
}

namespace tarvo::integrations {

struct ParametrosNeoGrid;

class TfrmIntegracaoNeoGrid : public ui::TfrmTempManut {
    Q_OBJECT
public:
    explicit TfrmIntegracaoNeoGrid(QWidget *parent = nullptr);
    ~TfrmIntegracaoNeoGrid() override;

    static QString Caption(); // ":: Integração NeoGrid - Parâmetros ::"

    void FormShow() override;
    void actSalvarExecute();

    QTabWidget *pgcNeoGrid = nullptr;
    QLineEdit *dbePathLeitura = nullptr;
    QLineEdit *dbePadraoBusca = nullptr;
    QLineEdit *dbeExtensao = nullptr;
    QRadioButton *rbVendCliente = nullptr;
    QRadioButton *rbVendPadrao = nullptr;
    QComboBox *cbbVendedor = nullptr;
    QRadioButton *rbLstCliente = nullptr;
    QRadioButton *rbLstPadrao = nullptr;
    QComboBox *cbbListaPreco = nullptr;
    std::array<QComboBox *, 7> cbbTipoMovto{};
    std::array<QComboBox *, 11> cbbUnidade{};
    QLineEdit *dbeCfopBonif = nullptr;
    QRadioButton *rbCliTodos = nullptr;
    QRadioButton *rbCliPeriodo = nullptr;
    QRadioButton *rbEstNota = nullptr;
    QRadioButton *rbEstPedido = nullptr;

protected:
    void Pesquisar() override {}

private:
    QWidget *abaArquivo();
    QWidget *abaPedido();
    QWidget *abaProdutos();
    QWidget *abaIntegracao();
    ParametrosNeoGrid editados() const;
    void mostraPadroes();

    db::Dataset dados_;
    ui::DatasetEditorBinder *binder_ = nullptr;
};

} // namespace tarvo::integrations
