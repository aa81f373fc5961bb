#pragma once

// ":: Clientes ::", reduced to what the registers that create customers need: it opens on a
// customer just generated from a pre-registration or a point-of-sale customer, in edit mode, for
// the clerk to complete. Saving keeps the customer; leaving it any other way (Cancelar or
// closing) runs the undo its opener gave, which removes what that opener created. The full
// customer register is built later on this window.

#include "framework/db/dataset.h"

#include <QWidget>

#include <functional>

class QAction;
class QFormLayout;
class QLineEdit;
class QToolBar;

namespace tarvo::db {
class Database;
}

namespace tarvo::ui {
class DatasetEditorBinder;
}

namespace tarvo::sales {

class TfrmCliente : public QWidget {
    Q_OBJECT
public:
    // Where the customer being completed came from; each has its own undo.
    enum class Origem { Nenhuma, PreCadastro, ClientePDV };
    using Desfazer = std::function<void(db::Database &)>;
    // The rights the opener's routine gives (system, menu, item), checked again on save.
    struct Rotina {
        QString sistema;
        int menu = 0;
        int item = 0;
    };

    explicit TfrmCliente(QWidget *parent = nullptr);
    TfrmCliente(db::Database &db, QWidget *parent);
    ~TfrmCliente() override;

    // The entry points: customer `codCliente` of the current company, made from the
    // pre-registration or point-of-sale row `codOrigem`, opened in edit mode.
    void AbreDoPreCadastro(int codOrigem, int codCliente, const Rotina &rotina, Desfazer desfazer);
    void AbreDoClientePDV(int codOrigem, int codCliente, const Rotina &rotina, Desfazer desfazer);

    Origem origem() const { return origem_; }
    int codigoOrigem() const { return codOrigem_; }
    int codigoCliente() const { return codCliente_; }
    // Whether leaving now would run the undo.
    bool desfazPendente() const { return bool(desfazer_); }

    void actSalvarExecute();
    void actCancelarExecute();

    db::Dataset adodtsClientes;
    QAction *actSalvar = nullptr;
    QAction *actCancelar = nullptr;
    QToolBar *tlbPrincipal = nullptr;
    QLineEdit *dbedtCodigo = nullptr;
    QLineEdit *dbedtRazaoSocial = nullptr;
    QLineEdit *dbedtNomeFantasia = nullptr;
    QLineEdit *dbedtCNPJ = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void abre(Origem origem, int codOrigem, int codCliente, const Rotina &rotina,
              Desfazer desfazer);
    // Runs the undo once; false when it failed (the message shown).
    bool desfaz();
    QLineEdit *campo(const char *name, const char *field, const QString &label, int maxLength);

    db::Database &db_;
    ui::DatasetEditorBinder *binder_ = nullptr;
    QFormLayout *form_ = nullptr;
    Origem origem_ = Origem::Nenhuma;
    int codOrigem_ = 0;
    int codCliente_ = 0;
    Rotina rotina_;
    Desfazer desfazer_;
};

} // namespace tarvo::sales
