#pragma once

// ":: Captura Movimento PDV ::": reads one register movement file of the chosen layout and
// writes its sales as orders of the chosen branch (retail/captura_pdv.h); each refused sale or
// failure becomes a line of the run's log.

#include "framework/ui/frm_temp_new_form.h"
#include "retail/captura_pdv.h"

#include <functional>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace tarvo::db {
class Database;
}

namespace tarvo::retail {

class TfrmCapMovPDV : public TfrmTempNewForm {
    Q_OBJECT
public:
    explicit TfrmCapMovPDV(QWidget *parent = nullptr);
    TfrmCapMovPDV(db::Database &db, QWidget *parent);
    ~TfrmCapMovPDV() override;

    static QString Caption(); // ":: Captura Movimento PDV ::"

    // The file dialog of the browse button: the path chosen, empty for none. Tests replace it.
    static std::function<QString(QWidget *, const QString &filtro)> &EscolheArquivo();

    // What the window's choices ask of a run.
    ParametrosCaptura Parametros() const;
    // "&Capturar": the question, the run, its log and its message.
    void btnCapturarClick();

    QLineEdit *edtArquivo = nullptr;
    QToolButton *btnArquivo = nullptr;
    QComboBox *cbTipoLayout = nullptr;
    QComboBox *cbFilial = nullptr;
    QLineEdit *edtVendedor = nullptr;
    QLineEdit *edtCliente = nullptr;
    QComboBox *cbDinheiro = nullptr;
    QComboBox *cbCartao = nullptr;
    QComboBox *cbCheque = nullptr;
    QComboBox *cbTicket = nullptr;
    QComboBox *cbConvenio = nullptr;
    QPlainTextEdit *memLog = nullptr;
    QPushButton *btnCapturar = nullptr;

private:
    void montaCampos();
    db::Database &db_;
};

} // namespace tarvo::retail
