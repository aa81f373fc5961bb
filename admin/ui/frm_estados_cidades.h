#pragma once

// ":: Estados ::" (the fixed states, only their freight per kilogram changes) and
// ":: Cidades ::" (the company's cities with IBGE code, country and price list). Saving and
// deleting are admin/cadastro_geografia.h's rules.

#include "admin/cadastro_geografia.h"
#include "admin/ui/frm_cadastro_admin.h"

class QComboBox;
class QGroupBox;
class QLabel;

namespace tarvo::admin::ui {

class TfrmEstados : public TfrmCadastroAdmin {
    Q_OBJECT
public:
    explicit TfrmEstados(QWidget *parent = nullptr);
    explicit TfrmEstados(db::Database &db, QWidget *parent = nullptr);
    static QString Caption(); // ":: Estados ::"

    void actNovoExecute();
    void actExcluirExecute() override;

    QLineEdit *dbeCodigo = nullptr;
    QLineEdit *dbeDescricao = nullptr;
    QLineEdit *dbeSigla = nullptr;
    QLineEdit *dbeCodIBGE = nullptr;
    QLineEdit *dbeVrFrete = nullptr;
    QGroupBox *gbDadosFiscais = nullptr;

protected:
    QVariant gravaRegistro() override;
    void excluiRegistro() override {}
};

class TfrmCidades : public TfrmCadastroAdmin {
    Q_OBJECT
public:
    explicit TfrmCidades(QWidget *parent = nullptr);
    explicit TfrmCidades(db::Database &db, QWidget *parent = nullptr);
    static QString Caption(); // ":: Cidades ::"

    void FormShow() override;
    void actNovoExecute();

    QLineEdit *dbeCodigo = nullptr;
    QLineEdit *dbeDescricao = nullptr;
    QComboBox *dblcbUF = nullptr;
    QComboBox *dblcbCodLista = nullptr;
    QComboBox *dblcbDescLista = nullptr;
    QLineEdit *dbeCodIBGE = nullptr;
    QComboBox *dblcbPais = nullptr;

protected:
    QVariant gravaRegistro() override;
    void excluiRegistro() override;

private:
    void montaDetalhe();
};

} // namespace tarvo::admin::ui
