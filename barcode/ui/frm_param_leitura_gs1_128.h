#pragma once

// ":: Parâmetors Leitura GS1 128 ::": the current company's GS1-128 reading parameters (the
// prefix the scanners send and their substitute for the group separator, for receiving and
// dispatch), one row per company on the maintenance template. Novo and Excluir show only while
// the company has no row.

#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_manut.h"

class QLineEdit;
class QTabWidget;

namespace tarvo::ui {
class DatasetEditorBinder;
}

namespace tarvo::barcode {

class TfrmParamLeituraGS1_128 : public ui::TfrmTempManut {
    Q_OBJECT
public:
    explicit TfrmParamLeituraGS1_128(QWidget *parent = nullptr);
    ~TfrmParamLeituraGS1_128() override;

    static QString Caption(); // ":: Parâmetors Leitura GS1 128 ::"

    void FormShow() override;
    void actNovoExecute();
    void actSalvarExecute();
    void actCancelarExecute();
    void actExcluirExecute();

    QTabWidget *pgcParametros = nullptr;
    QLineEdit *dbeRecebPrefixo = nullptr;
    QLineEdit *dbeRecebSubstituto = nullptr;
    QLineEdit *dbeSaidaPrefixo = nullptr;
    QLineEdit *dbeSaidaSubstituto = nullptr;

protected:
    void Pesquisar() override {}

private:
    // Whether the company has its row: then it can only be altered.
    void atualizaBotoes();
    bool recusa(const QString &mensagem, int aba, QLineEdit *foco);

    db::Dataset dados_;
    ui::DatasetEditorBinder *binder_ = nullptr;
};

} // namespace tarvo::barcode
