#pragma once

// ":: Parâmetros E-Commerce ::": one row of store integration parameters per branch of the
// company. Its writes are integrations/parametros_ecommerce.h; the three passwords are
// write-only edits (a stored one is never read back: empty keeps it).

#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_manut.h"

#include <QVariantMap>

class QComboBox;
class QLabel;
class QLineEdit;

namespace tarvo::ui {
class DatasetEditorBinder;
}

namespace tarvo::integrations {

class TfrmECParam : public ui::TfrmTempManut {
    Q_OBJECT
public:
    explicit TfrmECParam(db::Database &db, QWidget *parent = nullptr);
    ~TfrmECParam() override;
    static QString Caption(); // ":: Parâmetros E-Commerce ::"

    void FormShow() override;
    void Pesquisa(bool todos);
    void actNovoExecute();
    void actAlterarExecute();
    void actCancelarExecute();
    void actSalvarExecute();
    void actExcluirExecute();
    void cbxTipoIntegracaoChange();

    db::Dataset adodtsCadastro;
    QTabWidget *pgcProvedor = nullptr;  // ".. Provedor ..", ".. Config. Padrão ..", "..Parâmetros.."
    QTabWidget *pgcConexao = nullptr;   // "..Dados..", "..FTP..", "..WebService..", "..API.."
    QComboBox *cbxFilial = nullptr;
    QComboBox *cbxTipoIntegracao = nullptr;
    QComboBox *cbxPreExistente = nullptr;
    QLabel *lblFilial = nullptr;
    QLabel *lblPreExistente = nullptr;
    QLineEdit *edtSenhaProvedor = nullptr;
    QLineEdit *edtFtpSenha = nullptr;
    QLineEdit *edtApiSecret = nullptr;

private:
    void montaDetalhe();
    QWidget *paginaProvedor();
    QWidget *paginaPadrao();
    QWidget *paginaParametros();
    void carregaListas();
    void fixaChave(bool fixa);
    void limpaSegredos();
    void mostraPagina(const QString &pagina, const QString &campo);
    QVariantMap valores() const;
    void voltaLista(int filial);
    bool editando() const;

    db::Database &db_;
    ui::DatasetEditorBinder *binder_ = nullptr;
    QWidget *tbsFtp = nullptr;
    QWidget *tbsWs = nullptr;
    QMap<QString, QComboBox *> listas_;
};

} // namespace tarvo::integrations
