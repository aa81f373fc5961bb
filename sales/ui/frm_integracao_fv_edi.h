#pragma once

// ":: Integração FV - EDI ::": the HTML files waiting in a retail chain's capture folder. No
// chain's file layout is known here, so the capture imports nothing and says so.

#include "framework/ui/frm_temp_new_form.h"

class QComboBox;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTextEdit;

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {

class TfrmIntegracaoFV_EDI : public TfrmTempNewForm {
    Q_OBJECT
public:
    explicit TfrmIntegracaoFV_EDI(db::Database &db, QWidget *parent = nullptr);

    static QString Caption(); // ":: Integração FV - EDI ::"

    // The partner's folder ("01" Pão de Açúcar, "02" Wall-Mart, anything else Carrefour).
    QString PastaParceiro(const QString &parceiro) const;
    void EscolheParceiro(const QString &parceiro);
    int Marcados() const;
    void btnCapturarClick();
    void SalvaLog();

    QComboBox *cbbParceiro = nullptr;
    QListWidget *clbArquivos = nullptr;
    QTextEdit *rchLog = nullptr;
    QPushButton *btnCapturar = nullptr;
    QProgressBar *pgbProgresso = nullptr;

private:
    db::Database &db_;
    QStringList arquivos_;
};

} // namespace tarvo::sales
