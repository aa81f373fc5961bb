#pragma once

// ":: Cancelamento de Pedido ::": who cancels, when and why, asked before an order is
// cancelled. Confirmed, it leaves the three cancellation values; closed any other way, all
// three empty (an empty date means no confirmation).

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;

namespace tarvo::sales {

struct DadosCancelamento {
    QString dataHora; // "yyyy-MM-dd HH:mm:ss"
    QString motivo;
    QString usuario;
    bool confirmado() const { return !dataHora.isEmpty(); }
};

class TfrmPedidoCancelUsuar : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPedidoCancelUsuar(const QString &apelidoUsuario, QWidget *parent = nullptr);

    void actConfirmarExecute();
    void actFecharExecute();
    void LimparCampoCancelUsuar();
    const DadosCancelamento &Dados() const { return dados_; }

    QLineEdit *dbeUsuar;
    QLineEdit *edtDatHora;
    QLineEdit *edtMotivo;
    QPushButton *btnFechar;
    QPushButton *btnConfirmar;

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override;

private:
    DadosCancelamento dados_;
};

} // namespace tarvo::sales
