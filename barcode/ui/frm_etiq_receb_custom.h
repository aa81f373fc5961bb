#pragma once

// ":: Etiqueta Customizada Fabricante ::": where each piece of a manufacturer's own box label
// sits in the scanned code, per manufacturer of the current company that prints its own labels.
// The save and the delete go through the definition rules.

#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_manut.h"

#include <QMap>

class QComboBox;
class QLineEdit;
class QSpinBox;

namespace tarvo::ui {
class DatasetEditorBinder;
}

namespace tarvo::barcode {

class TfrmEtiqRecebCustom : public ui::TfrmTempManut {
    Q_OBJECT
public:
    explicit TfrmEtiqRecebCustom(QWidget *parent = nullptr);
    ~TfrmEtiqRecebCustom() override;

    static QString Caption(); // ":: Etiqueta Customizada Fabricante ::"

    void FormShow() override;
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actCancelarExecute();
    void actExcluirExecute();

    QComboBox *cbbCodFabric = nullptr;
    QComboBox *cbbFabricante = nullptr;
    QLineEdit *dbePesoLiqFormato = nullptr;
    QLineEdit *dbePesoBrtFormato = nullptr;
    // The size and position editors, by column.
    QMap<QString, QSpinBox *> posicoes;

protected:
    void Pesquisar() override;

private:
    void montaDetalhe();
    QWidget *grupoPosicoes(QWidget *pai, const QString &titulo, const QString &formato,
                           const QString &ini, const QString &fim, bool data);
    QSpinBox *posicao(QWidget *pai, const QString &coluna);
    void abreLista(bool todos);
    void mostraPosicoes();
    void editando(bool sim);

    db::Dataset dados_;
    ui::DatasetEditorBinder *binder_ = nullptr;
    bool mostrando_ = false;
};

} // namespace tarvo::barcode
