#pragma once

// ":: Parâmetros - Parceiros Logísticos ::": the Store WMS parameters of the company's
// branches. The access page holds how the files travel (local folders, or FTP too); the FTP
// password is write-only: it is never shown, and left empty it keeps the stored one.

#include "commercial/ui/frm_registro_comercial.h"

class QButtonGroup;
class QLineEdit;
class QRadioButton;

namespace tarvo::logistics {

class TfrmParceirosLogParam : public commercial::TfrmRegistroComercial {
    Q_OBJECT
public:
    explicit TfrmParceirosLogParam(QWidget *parent = nullptr);
    TfrmParceirosLogParam(db::Database &db, QWidget *parent);

    void actSalvarExecute() override;

    QWidget *tbsAcesso = nullptr;
    QRadioButton *rdbDiretorioLocal = nullptr;
    QRadioButton *rdbFTP = nullptr;
    QLineEdit *edtDirEnvio = nullptr;
    QLineEdit *edtDirConf = nullptr;
    QLineEdit *edtFtpEndereco = nullptr;
    QLineEdit *edtFtpUsuario = nullptr;
    QLineEdit *edtFtpSenha = nullptr;
    QLineEdit *edtFtpEnvio = nullptr;
    QLineEdit *edtFtpConf = nullptr;

protected:
    void novoRegistro() override;
    void registroMudou() override;
    QWidget *controlForField(const QString &fieldName) const override;

private:
    void montaAcesso();
    // Leaving a folder edit: a folder that does not exist keeps the focus there.
    void verificaPasta(QLineEdit *edit);
};

} // namespace tarvo::logistics
